// Rescue levels on the real content: a taken rescue offer plays its own band level to the end
// and the game goes on with the level it would have played; the offer walks the rescue records
// and starts again from the first once every one has been offered.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "game/GameFixture.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/CutRandom.h"
#include "game/ui/UIController.h"

using namespace twang;

namespace {

class Rescue : public game_test::GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(Rescue, ATakenRescueLevelIsItsOwnBandLevelPlayedToTheWin) {
    const int record = GetParam();
    Preset("checkRescueLevel", 1);
    Preset("currentRescueLevel", record);
    Start();
    ReachPlay();
    std::string path = "Rescue/" + Levels().RescueLevel.at(static_cast<size_t>(record - 1)).Level;
    EXPECT_EQ(Levels().loadedTemplate(), path);
    ASSERT_NE(BandManger::instance, nullptr);
    EXPECT_EQ(BandManger::instance->currentGameType, GameType::Normal);
    EXPECT_GE(BandManger::instance->bandCount, 8) << "a real level of bands to cut";

    SeedRandom(1);
    LevelBot bot(*engine);
    ASSERT_TRUE(bot.Play(2, nullptr)) << bot.deadEnd();
    ASSERT_EQ(bot.results().size(), 2u);
    EXPECT_EQ(bot.results()[0].level + " " + bot.results()[0].result, path + " won");
    // Then the level the schedule had waiting, counted as the first win.
    EXPECT_EQ(bot.results()[1].level, "Levels/" + Levels().LevelTemplates.front());
    EXPECT_EQ(Stored("checkRescueLevel"), 0);
    EXPECT_EQ(Stored("currentRescueLevel"), record) << "only the offer moves the record on";
    EXPECT_EQ(Stored("VlevelCount"), 1) << "a rescue level is not counted";
}

INSTANTIATE_TEST_SUITE_P(Records, Rescue, ::testing::Values(1, 2, 3),
                         [](const auto& i) { return "Record" + std::to_string(i.param); });

// The offer panel as the layout holds it: child 0 with the icon at child 3 -> child 0 and the
// description at child 4.
struct OfferCase {
    const char* name;
    int before;  // rescue records offered so far
    int shown;   // the record the panel shows (from 0)
};

class RescueOffer : public game_test::GameTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RescueOffer, ShowsTheNextRecordAndStartsAgainAfterTheLast) {
    const OfferCase& c = GetParam();
    Preset("currentRescueLevel", c.before);
    Start();
    ReachPlay();
    UIController& hud = *UIController::instance;
    eng::World& w = engine->world();
    eng::SceneObject* panel = w.Create("RescueLevel");
    eng::SceneObject* card = w.Create("Card", &panel->transform);
    eng::SceneObject* parts[5];
    for (int i = 0; i < 5; ++i) parts[i] = w.Create("Part" + std::to_string(i), &card->transform);
    auto* icon = w.Create("Icon", &parts[3]->transform)->AddComponent<eng::Image>();
    auto* description = parts[4]->AddComponent<eng::Text>();
    panel->SetActive(false);
    hud.levelEnd.RescueLevel = panel;

    hud.CheckRescueLevel();
    const RescueLevel& record = Levels().RescueLevel.at(static_cast<size_t>(c.shown));
    EXPECT_TRUE(panel->activeSelf());
    ASSERT_NE(record.Icon, nullptr) << record.Level << " has its picture";
    EXPECT_EQ(icon->sprite, record.Icon);
    EXPECT_EQ(TextOf(description), eng::Localization::Get().Translate(record.LevelDescription));
    // The level this offer leads to is the record it showed.
    EXPECT_EQ(Stored("currentRescueLevel"), c.shown + 1);
}

INSTANTIATE_TEST_SUITE_P(Records, RescueOffer,
                         ::testing::Values(OfferCase{"First", 0, 0}, OfferCase{"Last", 2, 2},
                                           OfferCase{"AfterTheLast", 3, 0}, OfferCase{"FarPastTheEnd", 11, 0},
                                           OfferCase{"Negative", -4, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
