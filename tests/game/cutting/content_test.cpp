// The cutting content: every ordinary level can be won by the level bot through the real pointer
// path, and the knife catalogue keeps the rules its readers rely on.
#include "engine/scene/Content.h"

#include <set>

#include "CuttingFixture.h"
#include "app/Autoplay.h"
#include "engine/scene/Resources.h"
#include "game/cutting/CutRandom.h"
#include "game/flow/LevelManager.h"

namespace cutting_test {

namespace {
// Finds the level names in the scene file itself, taking the LevelTemplates of the first
// LevelManager component, or an empty list if there is none. It reads the JSON directly because
// the suite below is sized from it before any test body has run and brought up a scene.
std::vector<std::string> OrdinaryTemplates() {
    eng::Json level = game_test::ReadJson(game_test::RealAssets() / "scenes/Level.json");
    for (auto& o : level["objects"])
        for (auto& c : o.value("components", eng::Json::array()))
            if (c.value("type", "") == "LevelManager") return c["LevelTemplates"].get<std::vector<std::string>>();
    return {};
}
}  // namespace

class OrdinaryLevel : public CuttingTest, public ::testing::WithParamInterface<int> {};

TEST_P(OrdinaryLevel, TheBotWinsItByDraggingTheKnife) {
    // VLevel is a position in the template list counted from 0, which the check after Play
    // confirms against the template loaded.
    Preset("VLevel", GetParam());
    Play();
    ASSERT_EQ(Levels().loadedTemplate(), "Levels/" + OrdinaryTemplates()[static_cast<size_t>(GetParam())]);
    int bands = Bands().bandCount;
    EXPECT_GT(bands, 0);
    // A fixed seed gives the same random sequence on each run.
    twang::SeedRandom(1);
    twang::LevelBot bot(*engine);
    twang::AutoplayResult r;
    bot.PlayCurrentLevel(r);
    EXPECT_TRUE(r.won()) << r.level << ": " << r.result;
    EXPECT_GT(bot.dragSteps(), bands) << "every cut is a drag of the real knife";
    EXPECT_EQ(Bands().totalBands, bands);
}

TEST_F(CuttingTest, AFastFingerWinsTheFirstLevelAsSurelyAsASlowOne) {
    // 90 pixels a frame carries the blade across a band's width in one frame.
    for (float speed : {5.0f, 90.0f}) {
        SCOPED_TRACE(speed);
        Play();
        // Seeded again for each speed, so both runs start from the same random sequence and differ
        // in finger speed alone.
        twang::SeedRandom(1);
        twang::LevelBot bot(*engine);
        bot.travelStep = bot.sweepStep = speed;
        twang::AutoplayResult r;
        bot.PlayCurrentLevel(r);
        EXPECT_TRUE(r.won()) << r.result;
        TearDown();
    }
}

// Range leaves out its end: 15 templates give parameters 0 to 14, named Level1 to Level15.
INSTANTIATE_TEST_SUITE_P(Levels, OrdinaryLevel, ::testing::Range(0, static_cast<int>(OrdinaryTemplates().size())),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param + 1); });

TEST(OrdinaryLevels, RiseFromThreeBandsToFortyAndMore) {
    auto templates = OrdinaryTemplates();
    ASSERT_GE(templates.size(), 15u);
    // Counts bands by tag over the whole tree, whatever the depth; a matching node adds 1. `walk`
    // is a std::function so that it can call itself.
    auto bandsOf = [](const std::string& name) {
        eng::Json t = game_test::ReadJson(game_test::RealAssets() / ("Levels/" + name + ".json"));
        int n = 0;
        std::function<void(const eng::Json&)> walk = [&](const eng::Json& node) {
            std::string tag = node.value("tag", "");
            n += tag == "Horizontal" || tag == "Vertical" || tag == "Diagonal" || tag == "Balloon";
            for (auto& c : node.value("children", eng::Json::array())) walk(c);
        };
        walk(t);
        return n;
    };
    EXPECT_EQ(bandsOf(templates.front()), 3);
    EXPECT_GE(bandsOf(templates.back()), 40);
    // Equal neighbours pass: a level may repeat the band count before it but not fall below it.
    for (size_t i = 1; i < templates.size(); ++i)
        EXPECT_GE(bandsOf(templates[i]), bandsOf(templates[i - 1])) << templates[i];
}

TEST_F(CuttingTest, KnifeCatalogueKeepsItsRules) {
    Play();
    auto& shop = *twang::ShopManager::instance;
    const auto& k = shop.Knifes;
    ASSERT_GE(k.size(), 25u);
    // The rig holds the models in catalogue order, the bonus knife's last.
    eng::Transform& rig = Knife().scissor->transform;
    ASSERT_EQ(rig.childCount(), static_cast<int>(k.size()) + 1);
    EXPECT_EQ(shop.bonusKnife.knife, rig.GetChild(rig.childCount() - 1)->gameObject());
    // The starter: position 0, bought for nothing, current on a fresh start and the only model shown.
    EXPECT_EQ(k[0].currencyType, twang::CurrencyType::Coin);
    EXPECT_EQ(k[0].coins, 0);
    EXPECT_EQ(Knife().knifeID, 0);
    for (int i = 0; i < rig.childCount(); ++i) EXPECT_EQ(rig.GetChild(i)->gameObject()->activeSelf(), i == 0) << i;

    std::set<twang::KnifeType> types;
    // Both limits start at -1 so that the first entry passes the strict comparison, even the
    // starter's price of 0. Coin and video entries are tracked apart, so they may alternate in the
    // catalogue while each kind still rises.
    int lastPrice = -1, lastVideoLevel = -1, gifts = 0;
    for (size_t i = 0; i < k.size(); ++i) {
        SCOPED_TRACE(k[i].knifeName);
        // The id must equal the position, because the rig holds the models in the same order.
        EXPECT_EQ(k[i].id, static_cast<int>(i));
        EXPECT_FALSE(k[i].knifeName.empty());
        EXPECT_FALSE(k[i].knifeDescription.empty());
        EXPECT_FALSE(k[i].knifePower.empty());
        EXPECT_TRUE(k[i].hitSound);
        types.insert(k[i].knifeType);
        if (k[i].knifeType == twang::KnifeType::Gun) {
            EXPECT_NE(k[i].hitParticle, nullptr) << "a gun shoots";
        }
        if (k[i].currencyType == twang::CurrencyType::Coin) {
            EXPECT_GT(k[i].coins, lastPrice);
            lastPrice = k[i].coins;
        } else if (k[i].currencyType == twang::CurrencyType::RewardedVideo) {
            EXPECT_GT(k[i].UnlockLevel, lastVideoLevel);
            lastVideoLevel = k[i].UnlockLevel;
        } else {
            ++gifts;
        }
    }
    EXPECT_EQ(types.size(), 3u);
    EXPECT_GE(shop.RVKnifes.size(), 6u);
    EXPECT_GE(gifts, 3);
    EXPECT_EQ(shop.GiftKnives.size(), static_cast<size_t>(gifts));
    // Strictly rising ids mean catalogue order with no knife listed twice.
    for (size_t i = 1; i < shop.RVKnifes.size(); ++i) EXPECT_LT(shop.RVKnifes[i - 1]->id, shop.RVKnifes[i]->id);
    // The special knife of the one-level trial.
    EXPECT_EQ(k[24].currencyType, twang::CurrencyType::RewardedVideo);
}

TEST_F(CuttingTest, ACatalogueOutOfStepWithTheRigStopsTheLoadNamingTheEntry) {
    Play();
    std::string error;
    eng::Template t;
    t.path = "Test/Catalogue";
    t.file = "Test/Catalogue.json";
    // A small shop whose rig holds A and B, with one thing wrong: the second entry names model A,
    // which is the rig's first child. The load must return null and put the file and the field in
    // the error.
    t.root = {
        {"name", "Shop"},
        {"children",
         eng::Json::array({{{"name", "Rig"}, {"children", eng::Json::array({{{"name", "A"}}, {{"name", "B"}}})}}})},
        {"components",
         eng::Json::array(
             {{{"type", "ShopManager"},
               {"Knifes", eng::Json::array({{{"knifeName", "A"}, {"knife", "Shop/Rig/A"}, {"id", 0}},
                                            {{"knifeName", "B"}, {"knife", "Shop/Rig/A"}, {"id", 1}}})}}})}};
    EXPECT_EQ(eng::TryInstantiate(t, nullptr, nullptr, nullptr, error), nullptr);
    EXPECT_NE(error.find("Test/Catalogue.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Knifes[1].knife"), std::string::npos) << error;
    // The model is put right and the id broken instead, 7 at position 1, so the next failure comes
    // from the id.
    t.root["components"][0]["Knifes"][1]["knife"] = "Shop/Rig/B";
    t.root["components"][0]["Knifes"][1]["id"] = 7;
    // Emptied so that the search below cannot find text left from the first failure.
    error.clear();
    EXPECT_EQ(eng::TryInstantiate(t, nullptr, nullptr, nullptr, error), nullptr);
    EXPECT_NE(error.find("Knifes[1].id"), std::string::npos) << error;
}

}  // namespace cutting_test
