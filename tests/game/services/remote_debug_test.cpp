// The remote configuration and the testers' groups on the running game: the two switches set at
// every start, the probe's log of the remote values, and each test group's wipe and switches,
// pressed through the settings after some play.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "game/services/DebugButton.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;
using State = GameManager::GamePlayState;

namespace {

// Plays through the testers' tools as a user would: values are put in the store or the data folder
// before the boot, controls are pressed by their path on the canvas, and the outcome is read back
// from the store, the log and the screens. Controls that restart the scene are followed by a wait
// for a new GameManager, since the stored values and the interface are checked on the fresh scene.
// A boot and a scene reload are different things here: the boot forces two switches on, the reload
// leaves them as they are. A null object counts as not shown.
bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

class Remote : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    UIController& UI() { return *UIController::instance; }
    // Takes the GameManager read before the control is pressed, and is true once another one
    // stands in its place and is in play. Read after the press, the pointer could already be the
    // new one and the wait would never end in success.
    bool Reloaded(GameManager* scene) {
        return RunUntil([&] { return GameManager::Instance != scene && InPlay(); });
    }
    // Wins the level in play and moves on with the end screen's control.
    void WinAndMoveOn() {
        ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
        // The win is set directly, so no puzzle has to be solved; the end screen then needs time
        // to appear, hence the wait.
        Game().CURRENTGAMEPLAYSTATE(State::Win);
        ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.EndScreen); }, 900));
        GameManager* scene = GameManager::Instance;
        ASSERT_TRUE(Press("Canvas/EndScreen/Card/NextButton/Button")) << lastPress;
        ASSERT_TRUE(Reloaded(scene));
    }
};

TEST_F(Remote, BothSwitchesAreOnAtEveryStartWhateverWasStored) {
    // Stored as 0 first, so that a 1 after the boot can only have been written by the boot.
    Preset("isfloatingknife", 0);
    Preset("isAdNotReady", 0);
    Preset("isDailyMission", 1);
    Start();
    ReachPlay();
    EXPECT_EQ(Stored("isfloatingknife"), 1);
    EXPECT_EQ(Stored("isAdNotReady"), 1);

    // A test group turns them off until the next start.
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/TestGroups"));
    GameManager* scene = GameManager::Instance;
    // Of the two forced switches, group B turns off only isAdNotReady; it stores isfloatingknife
    // as 1. That is why the check after the reload looks at isAdNotReady alone.
    ASSERT_TRUE(Press("Canvas/DebugScreen/Card/GroupB"));
    ASSERT_TRUE(Press("Canvas/DebugScreen/Confirm/Card/Yes"));
    ASSERT_TRUE(Reloaded(scene));
    EXPECT_EQ(Stored("isAdNotReady"), 0) << "not while this run plays on";

    // A second boot on the same store. It puts isAdNotReady back to 1 but must leave
    // isDailyMission as group B stored it.
    Start();
    ReachPlay();
    EXPECT_EQ(Stored("isfloatingknife"), 1);
    EXPECT_EQ(Stored("isAdNotReady"), 1);
    EXPECT_EQ(Stored("isDailyMission"), 1) << "the group's other switches stand";
}

struct ProbeCase {
    const char* name;
    const char* remote;    // remote.json, or null for none
    const char* lines[4];  // after "ZK_DEBUG:: RemoteValuesProbe:: "
};

class Probe : public Remote, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(Probe, LogsTheFourKeysInOrderBetweenAStartAndAnEndLine) {
    const ProbeCase& c = GetParam();
    // Written before Start, so the values are there when the game boots. The temporary stream
    // closes at the end of the statement, which puts the text on disk in time.
    if (c.remote) std::ofstream(data.path() / "remote.json") << c.remote;
    eng::log::ClearCaptured();
    eng::log::SetCapture(true);
    Start();
    ReachPlay();
    eng::log::SetCapture(false);
    std::vector<std::string> got;
    const std::string prefix = "ZK_DEBUG:: RemoteValuesProbe:: ";
    // The capture holds whatever was logged during the boot; only lines that begin with the
    // probe's prefix are kept, with the prefix cut off.
    for (const std::string& l : eng::log::Captured())
        if (l.rfind(prefix, 0) == 0) got.push_back(l.substr(prefix.size()));
    eng::log::ClearCaptured();
    std::vector<std::string> want = {"start", c.lines[0], c.lines[1], c.lines[2], c.lines[3], "end"};
    // The whole list is compared, so a missing, repeated or reordered line fails; a probe that ran
    // twice would give twelve lines instead of six.
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Probe,
    ::testing::Values(
        ProbeCase{"Defaults", nullptr, {"_stringKey = \"\"", "_intKey = 999", "_boolKey = True", "_floatKey = 999"}},
        ProbeCase{"FromTheDataFolder",
                  R"({"_stringKey": "blue", "_intKey": 7, "_boolKey": false, "_floatKey": 2.5})",
                  {"_stringKey = \"blue\"", "_intKey = 7", "_boolKey = False", "_floatKey = 2.5"}},
        // A value of the wrong kind is not the key's value: the default stands.
        ProbeCase{"WrongKinds",
                  R"({"_stringKey": 3, "_intKey": "7", "_boolKey": 1, "_floatKey": "x"})",
                  {"_stringKey = \"\"", "_intKey = 999", "_boolKey = True", "_floatKey = 999"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The test groups ------------------------------------------------------------------------------

struct GroupCase {
    // Serves both as the test's name and as the last part of the control's path under
    // Canvas/DebugScreen/Card, so it must match the control.
    const char* name;
    // isfloatingknife, isMission, isDailyMission, isWeaponSelect, isAdNotReady, isTripleCoin,
    // isMoreKnife, isMorePinata
    int switches[8];
};

// The order must match GroupCase::switches, since one index reads both. For GroupD, the ones at
// index 0 and 4 mean isfloatingknife and isAdNotReady.
const char* const kSwitchKeys[8] = {"isfloatingknife", "isMission",    "isDailyMission", "isWeaponSelect",
                                    "isAdNotReady",    "isTripleCoin", "isMoreKnife",    "isMorePinata"};

class Groups : public Remote, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(Groups, WipeThePlayedProgressStoreTheirSwitchesAndStartAfresh) {
    const GroupCase& c = GetParam();
    // Switches a group must turn off or leave unset, on before it.
    Preset("isknifeTeaser", 1);
    Preset("isplayableRV", 1);
    Preset("isAnimatedRVBUtton", 1);
    Preset("isMorePinata", 1);
    Preset("isDailyMission", 1);
    Start();
    ReachPlay();
    WinAndMoveOn();
    // Makes sure there is progress to lose; without it the zeros expected after the wipe would
    // prove nothing.
    ASSERT_EQ(Stored("VlevelCount"), 1);
    ASSERT_EQ(Stored("ChestCount"), 1);
    ASSERT_GT(Stored("Coins"), 0);

    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/TestGroups"));
    GameManager* scene = GameManager::Instance;
    ASSERT_TRUE(Press(std::string("Canvas/DebugScreen/Card/") + c.name)) << lastPress;
    // The group asks first; nothing is gone until the tester says yes.
    ASSERT_TRUE(Shown(DebugButton::instance->confirmScreen));
    // Gives a wipe or reload that did not wait for the answer time to show itself before the store
    // and the scene are checked.
    Frames(2);
    EXPECT_EQ(Stored("VlevelCount"), 1);
    EXPECT_EQ(GameManager::Instance, scene);
    ASSERT_TRUE(Press("Canvas/DebugScreen/Confirm/Card/Yes")) << lastPress;
    ASSERT_TRUE(Reloaded(scene));

    for (int i = 0; i < 8; ++i) EXPECT_EQ(Stored(kSwitchKeys[i]), c.switches[i]) << kSwitchKeys[i];
    // An unset key reads as 0 too, so this holds whether the group stores a zero or leaves the key
    // wiped.
    for (const char* off : {"isknifeTeaser", "isplayableRV", "isAnimatedRVBUtton"}) EXPECT_EQ(Stored(off), 0) << off;
    for (const char* counter : {"Coins", "VlevelCount", "levelOrder", "VLevel", "VTotalLevel", "VMiniGameCount",
                                "VchestLevelCount", "ChestCount", "mysteryCount", "EnableChest"})
        EXPECT_EQ(Stored(counter), 0) << counter;
    // With the level counters back at 0, the fresh scene must load the first template in the list.
    EXPECT_EQ(Levels().loadedTemplate(), "Levels/" + Levels().LevelTemplates.at(0));
    EXPECT_EQ(TextOf(UI().hud.coins.at(0)), "0");
    EXPECT_EQ(eng::Time::timeScale, 1.0f) << "the settings' pause went with the old scene";
    EXPECT_FALSE(Shown(UI().menus.SettingsScreen));
}

// Groups A to G each turn on one switch besides the floating knife, moving one place along
// kSwitchKeys from row to row. The leading 1 has to come from the group itself, because a reload
// does not force the switches on.
INSTANTIATE_TEST_SUITE_P(
    Table, Groups,
    ::testing::Values(GroupCase{"GroupA", {1, 1, 0, 0, 0, 0, 0, 0}}, GroupCase{"GroupB", {1, 0, 1, 0, 0, 0, 0, 0}},
                      GroupCase{"GroupC", {1, 0, 0, 1, 0, 0, 0, 0}}, GroupCase{"GroupD", {1, 0, 0, 0, 1, 0, 0, 0}},
                      GroupCase{"GroupE", {1, 0, 0, 0, 0, 1, 0, 0}}, GroupCase{"GroupF", {1, 0, 0, 0, 0, 0, 1, 0}},
                      GroupCase{"GroupG", {1, 0, 0, 0, 0, 0, 0, 1}},
                      // The screen's reset: a wipe that keeps only the floating knife.
                      GroupCase{"Reset", {1, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Remote, AGroupAnsweredNoKeepsEveryStoredValue) {
    Start();
    ReachPlay();
    WinAndMoveOn();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/TestGroups"));
    // Two controls take the same question in turn; each No has to close it before the next control
    // is pressed.
    for (const char* control : {"GroupC", "Reset"}) {
        ASSERT_TRUE(Press(std::string("Canvas/DebugScreen/Card/") + control)) << lastPress;
        EXPECT_EQ(TextOf(engine->world().Find("Canvas/DebugScreen/Confirm/Card/Question")->GetComponent<eng::Text>()),
                  "This deletes all progress");
        ASSERT_TRUE(Press("Canvas/DebugScreen/Confirm/Card/No")) << lastPress;
        EXPECT_FALSE(Shown(DebugButton::instance->confirmScreen));
    }
    // Called directly after both refusals: if a refused choice were still remembered, this would
    // carry it out, and the frames that follow would let it take effect.
    DebugButton::instance->ConfirmGroup();  // no question open: nothing to confirm
    Frames(5);
    EXPECT_EQ(Stored("VlevelCount"), 1);
    // isWeaponSelect is the switch GroupC would have turned on, so 0 shows the refused group
    // stored nothing, while VlevelCount at 1 shows nothing was wiped.
    EXPECT_EQ(Stored("isWeaponSelect"), 0);
}

TEST_F(Remote, TheGroupScreenClosesBackToTheSettings) {
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/TestGroups"));
    ASSERT_TRUE(Press("Canvas/DebugScreen/Card/Close"));
    EXPECT_FALSE(engine->world().Find("Canvas/DebugScreen"));
    EXPECT_TRUE(Shown(UI().menus.SettingsScreen));
    // Time stays stopped because the settings are still open beneath the closed screen.
    EXPECT_EQ(eng::Time::timeScale, 0.0f);
}

// The testers' unlock: every knife owned and the knife meter past its last knife, through the
// screen's control; nothing else of the progress goes.
TEST_F(Remote, UnlockAllOwnsEveryKnifeAndKeepsTheProgress) {
    Preset("Coins", 5000);
    Start();
    ReachPlay();
    WinAndMoveOn();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/TestGroups"));
    GameManager* scene = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/DebugScreen/Card/UnlockAll")) << lastPress;
    ASSERT_TRUE(Reloaded(scene));
    // Read again after the reload, and asserted because the loop below dereferences it.
    ASSERT_TRUE(ShopManager::instance);
    for (size_t i = 0; i < ShopManager::instance->Knifes.size(); ++i) {
        EXPECT_EQ(Stored(("Knife" + std::to_string(i)).c_str()), 1) << i;
        EXPECT_EQ(ShopManager::instance->Knifes[i].coins, 0) << "owned knives carry no price";
    }
    EXPECT_EQ(Stored("RV_KnifeCount"), 100);
    EXPECT_EQ(Stored("VlevelCount"), 1);
    // The 5000 preset plus the 20 from the level won above: unlocking costs nothing and wipes
    // nothing.
    EXPECT_EQ(Stored("Coins"), 5000 + 20);
    EXPECT_EQ(UI().CalculateKnifeCount(), 0) << "nothing left to buy";
}

}  // namespace
