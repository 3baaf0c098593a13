/*
 * Starts play without choosing a level and checks its three bands, light knife 0 and at least 25
 * knives in the shop.
 */
#include "CuttingFixture.h"

namespace cutting_test {

TEST_F(CuttingTest, FirstLevelHasItsBandsAndTheStartingKnife) {
    Play();
    EXPECT_EQ(Bands().bandCount, 3);
    EXPECT_EQ(Knife().knifeID, 0);
    EXPECT_EQ(Knife().knifeType, twang::KnifeType::Light);
    ASSERT_NE(twang::ShopManager::instance, nullptr);
    EXPECT_GE(twang::ShopManager::instance->Knifes.size(), 25u);
}

}  // namespace cutting_test
