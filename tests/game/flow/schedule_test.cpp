// The choice of the level template from the stored counters, and the level-select hand-offs.
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "game/GameFixture.h"
#include "game/flow/LevelButton.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;

namespace {

// Starts the game on chosen stored counters and checks which level it loads, what the HUD calls it
// and which analytics reports go out. The parameterized cases pin the order in which the kinds
// win: mystery, rescue, chest, mini-game, then ordinary. The later tests drive a running game
// through the level-select calls, where each step builds on the counters the previous one left,
// and check the names that level buttons show.
enum class Expect { Ordinary, MiniGame, Chest, Mystery, Rescue };

struct ChoiceCase {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    Expect kind;
    // Zero-based, while some counters behind it are not: a stored VLevel of 2 means entry 2, but a
    // currentRescueLevel of 1 means entry 0.
    int index;           // into the list of that kind
    const char* report;  // "level", "bonus", "mystery" or "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase. It makes a failing case print its name.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class TemplateChoice : public GameTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    void SetUp() override { UseTestLevels(); }
};

TEST_P(TemplateChoice, FollowsTheStoredCounters) {
    const ChoiceCase& c = GetParam();
    // The counters have to be in place before Start, because the first level is chosen from them
    // on the way to play. Keys a case leaves out count as 0.
    for (auto& [k, v] : c.stored) Preset(k, v);
    Start();
    ReachPlay();
    LevelManager& l = Levels();
    std::string path, label;
    auto& loc = eng::Localization::Get();
    switch (c.kind) {
        case Expect::Ordinary:
            path = "Levels/" + l.LevelTemplates.at(c.index);
            // The label counts from 1 and follows levelOrder, not the template index: in
            // OrdinaryByCurrentLevel entry 2 is loaded, yet levelOrder 6 gives "Level 7".
            label = loc.Translate("Level {0}", Stored("levelOrder") + 1);
            break;
        case Expect::MiniGame:
            path = "MiniGames/" + l.MiniGameLevels.at(c.index);
            label = loc.Translate("Special Level");
            break;
        case Expect::Chest:
            path = "Piniata/" + l.PinataLevel.at(c.index).Level;
            label = loc.Translate("Bonus Level");
            break;
        case Expect::Mystery:
            path = "Mystery/" + l.MysteryLevelTemplates.at(c.index);
            label = loc.Translate("Mystery Level");
            break;
        case Expect::Rescue:
            path = "Rescue/" + l.RescueLevel.at(c.index).Level;
            label = "Rescu Level";
            break;
    }
    EXPECT_EQ(l.loadedTemplate(), path);
    UIController* ui = UIController::instance;
    // Fatal on purpose, as the next line dereferences the controller and takes the first label.
    ASSERT_TRUE(ui && !ui->hud.levels.empty());
    EXPECT_EQ(TextOf(ui->hud.levels[0]), label);

    // Copied into a std::string so that the comparison below is by text; comparing two const char
    // pointers would compare addresses.
    std::string report = c.report;
    if (report.empty()) {
        EXPECT_TRUE(Reports().empty());
    } else if (report == "mystery") {
        // The size is asserted first because both entries are indexed below. The order matters
        // too: the mystery report comes before the optional mission one.
        ASSERT_EQ(Reports().size(), 2u);
        EXPECT_EQ(Reports()[0].name, "mysteryLevelStarted");
        EXPECT_EQ(Reports()[0].params["ID"], Stored("currentMysteryLevel") + 1);
        EXPECT_EQ(Reports()[1].name, "optionalMissionStarted");
        EXPECT_TRUE(Reports()[1].params.is_null());
    } else {
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_EQ(Reports()[0].kind, AnalyticsReport::Kind::MissionStarted);
        // Reported levels count from 1 and come from VlevelCount, so a stored 8 is reported as 9.
        // A mini-game is reported with the type "level" like an ordinary one; only a chest uses
        // "bonus".
        EXPECT_EQ(Reports()[0].level, Stored("VlevelCount") + 1);
        EXPECT_EQ(Reports()[0].params["missionType"], report);
    }
}

// The threshold T: 1 while CHESTLEVELCOUNT <= 4 (<= 7 with MOREPINATA), 2 after.
INSTANTIATE_TEST_SUITE_P(
    Rules, TemplateChoice,
    ::testing::Values(
        ChoiceCase{"FreshStart", {}, Expect::Ordinary, 0, "level"},
        ChoiceCase{"OrdinaryByCurrentLevel",
                   {{"VLevel", 2}, {"levelOrder", 6}, {"VlevelCount", 8}},
                   Expect::Ordinary,
                   2,
                   "level"},
        ChoiceCase{"MiniGameAtThreshold", {{"VTotalLevel", 1}, {"VMiniGameCount", 1}}, Expect::MiniGame, 1, "level"},
        ChoiceCase{
            "ThresholdOneUpToFourChests", {{"VTotalLevel", 1}, {"VchestLevelCount", 4}}, Expect::MiniGame, 0, "level"},
        ChoiceCase{
            "ThresholdTwoFromFiveChests", {{"VTotalLevel", 1}, {"VchestLevelCount", 5}}, Expect::Ordinary, 0, "level"},
        ChoiceCase{"TwoOrdinaryWinsFromFiveChests",
                   {{"VTotalLevel", 2}, {"VchestLevelCount", 5}},
                   Expect::MiniGame,
                   0,
                   "level"},
        ChoiceCase{"MorePinataThresholdOneUpToSeven",
                   {{"isMorePinata", 1}, {"VTotalLevel", 1}, {"VchestLevelCount", 7}},
                   Expect::MiniGame,
                   0,
                   "level"},
        ChoiceCase{"MorePinataThresholdTwoFromEight",
                   {{"isMorePinata", 1}, {"VTotalLevel", 1}, {"VchestLevelCount", 8}},
                   Expect::Ordinary,
                   0,
                   "level"},
        ChoiceCase{"ChestBeforeMiniGame",
                   {{"EnableChest", 1}, {"VchestLevelCount", 1}, {"VTotalLevel", 1}},
                   Expect::Chest,
                   1,
                   "bonus"},
        ChoiceCase{"MysteryBeforeChest", {{"MysteryLevel", 1}, {"EnableChest", 1}}, Expect::Mystery, 0, "mystery"},
        ChoiceCase{"MysteryBeforeRescue",
                   {{"MysteryLevel", 1}, {"checkRescueLevel", 1}, {"currentRescueLevel", 1}},
                   Expect::Mystery,
                   0,
                   "mystery"},
        ChoiceCase{"RescueBeforeChest",
                   {{"checkRescueLevel", 1}, {"currentRescueLevel", 1}, {"EnableChest", 1}},
                   Expect::Rescue,
                   0,
                   ""}),
    [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

class Schedule : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
};

TEST_F(Schedule, AFailedMysteryLevelStartsAsFail) {
    Preset("MysteryLevel", 1);
    Preset("mlFailed", 1);
    Start();
    ReachPlay();
    ASSERT_FALSE(Reports().empty());
    // Comparing the whole dump also catches an extra or renamed parameter. The ID is 1 because
    // currentMysteryLevel is absent and reads 0.
    EXPECT_EQ(Reports()[0].params.dump(), R"({"ID":1,"missionStartedType":"fail"})");
}

TEST_F(Schedule, LevelSelectHandsOffToTheChosenLevel) {
    Start();
    ReachPlay();
    // The argument counts from 1 and the stored index from 0, so 3 is kept as 2 and loads the
    // third template.
    Levels().LoadLevel(3);
    EXPECT_EQ(Stored("VLevel"), 2);
    // The template is part of the condition because being in play could still be true of the level
    // that is being left.
    ASSERT_TRUE(
        RunUntil([this] { return InPlay() && Levels().loadedTemplate() == "Levels/" + Levels().LevelTemplates[2]; }));

    Levels().LoadChest(2);
    EXPECT_EQ(Stored("EnableChest"), 1);
    ASSERT_TRUE(RunUntil(
        [this] { return InPlay() && Levels().loadedTemplate() == "Piniata/" + Levels().PinataLevel[1].Level; }));

    Levels().LoadMiniGame(2);
    // The chest flag has to be dropped here, since a chest is chosen before a mini-game and would
    // otherwise be served again.
    EXPECT_EQ(Stored("EnableChest"), 0);
    EXPECT_EQ(Stored("VTotalLevel"), 2);
    // Served as a mini-game only where the threshold is 2: here it is 1, so an ordinary level.
    ASSERT_TRUE(
        RunUntil([this] { return InPlay() && Levels().loadedTemplate() == "Levels/" + Levels().LevelTemplates[2]; }));
    // Five chests raise the threshold from 1 to 2, which the VTotalLevel of 2 set by LoadMiniGame
    // then meets. The game is already running, so the value goes straight into its store instead
    // of through Preset.
    engine->prefs().SetInt("VchestLevelCount", 5);
    Levels().LoadMiniGame(2);
    ASSERT_TRUE(RunUntil(
        [this] { return InPlay() && Levels().loadedTemplate() == "MiniGames/" + Levels().MiniGameLevels[1]; }));
}

TEST_F(Schedule, LevelButtonsShowTheTemplateNames) {
    Start();
    ReachPlay();
    eng::World& w = engine->world();
    LevelManager& l = Levels();
    struct Row {
        LevelType type;
        // Counts from 0, unlike the arguments of LoadLevel and LoadChest: index 1 names
        // LevelTemplates[1].
        int index;
        std::string name;
    };
    std::vector<Row> rows = {{LevelType::Level, 1, l.LevelTemplates[1]},
                             {LevelType::MiniGame, 0, l.MiniGameLevels[0]},
                             {LevelType::Pinata, 1, l.PinataLevel[1].Level},
                             {LevelType::MysteryLevel, 0, l.MysteryLevelTemplates[0]}};
    // Kept parallel to rows, so texts[i] is the label of the button built from rows[i].
    std::vector<eng::Text*> texts;
    for (auto& r : rows) {
        eng::SceneObject* b = w.Create("LevelButton");
        eng::SceneObject* label = w.Create("Label", &b->transform);
        texts.push_back(label->AddComponent<eng::Text>());
        auto* lb = b->AddComponent<LevelButton>();
        lb->levelType = r.type;
        lb->levelCount = r.index;
    }
    // The buttons fill in their labels while the game runs, so this frame has to come after the
    // type and index of every button are set.
    Frames(1);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(TextOf(texts[i]), rows[i].name);
}

}  // namespace
