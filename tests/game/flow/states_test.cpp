// The game-play state machine: the win and loss sequences with their waits and stored counters,
// and the start type the level reports carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "engine/text/Localization.h"
#include "game/GameFixture.h"
#include "game/cutting/EffectsController.h"
#include "game/missions/MissionManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherServices.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;
using State = GameManager::GamePlayState;

namespace {

// Fixture for the tests below: the scene boots with the test levels, the test drives the state
// machine by setting states directly, and results are read from the shown objects, the stored
// counters and the reports. The parameterised classes derive from it, so they inherit the same
// set-up and helpers.
class States : public GameTest {
protected:
    // Runs before a test's own Start(), so the boot already sees the test levels. NoRescueRecords
    // replaces it to edit those levels first.
    void SetUp() override { UseTestLevels(); }
    UIController& Hud() { return *UIController::instance; }
    bool Shown(eng::SceneObject* o) { return o && o->activeInHierarchy(); }
    // Goes through Game to Win, the way a played level would. It sets states and nothing else: a
    // test that looks at a completion report calls LevelComplete itself before this.
    void Win() {
        Game().CURRENTGAMEPLAYSTATE(State::Game);
        Game().CURRENTGAMEPLAYSTATE(State::Win);
    }
    // Game time from now until `o` is shown (or -1 after 10 s).
    double UntilShown(eng::SceneObject* o) {
        // Measured on the game clock, not in frames, so a stretch with timeScale 0 adds nothing to
        // the result. The limit of 900 frames is ten seconds at 90 frames a second, and the -1 it
        // then returns fails the callers' EXPECT_NEAR.
        double t0 = eng::Time::time;
        if (!RunUntil([&] { return Shown(o); }, 900)) return -1;
        return eng::Time::time - t0;
    }
    void AddCompletedMission() {
        // A fatal assertion in a helper returns from the helper alone; the calling test runs on
        // with the failure recorded.
        ASSERT_NE(MissionManager::instance, nullptr) << "the play scene has its missions";
        MissionManager::instance->missionCompleted = true;
    }
};

// The counters are read straight after the state is set, with no frame run in between, so they
// prove that counting does not wait for the sequence. The two-second wait is then measured from
// the same moment.
TEST_F(States, AnOrdinaryWinCountsAtOnceAndShowsTheEndScreenAfterTwoSeconds) {
    Start();
    ReachPlay();
    EXPECT_EQ(GameManager::CurrentGameType(), GameType::Normal);
    Hud().StartGame();  // PLAY: the banner shows on the in-play screen
    Win();
    // Counted before the sequence starts: a player who quits now goes on with the next level.
    EXPECT_EQ(Stored("VlevelCount"), 1);
    EXPECT_EQ(Stored("levelOrder"), 1);
    EXPECT_EQ(Stored("VLevel"), 1);
    EXPECT_EQ(Stored("VTotalLevel"), 1);
    EXPECT_EQ(Game().levelReward, 20) << "no bonus-knife coins: the plain reward";
    EXPECT_TRUE(Shown(Hud().levelEnd.levelCompleted));
    EXPECT_FALSE(Shown(ObjectOf(Hud().hud.level))) << "the in-play label goes";
    double t = UntilShown(Hud().levelEnd.EndScreen);
    // The tolerance is two frames at 90 a second, about 0.022 s, because a screen can only appear
    // on a frame boundary. The other waits in these tests use the same margin.
    EXPECT_NEAR(t, 2.0, 2.0 / 90);
    EXPECT_FALSE(Shown(Hud().hud.GamePlayScreen));
}

// Records template and label of four levels in a row, each won and reloaded. The mini-game takes
// number 2 although its label is a name, and the chest level takes none, so the fourth level is
// "Level 3" while VlevelCount, which counts chest levels too, ends at 4.
TEST_F(States, ANewPlayerPlaysALevelAMiniGameAndThenTheFirstChestLevel) {
    Start();
    ReachPlay();
    // Looks the controller up on each call, so after a reload the label comes from the current
    // scene's UI.
    auto label = [] { return TextOf(UIController::instance->hud.levels[0]); };
    auto& loc = eng::Localization::Get();
    std::vector<std::pair<std::string, std::string>> played;
    for (int i = 0; i < 4; ++i) {
        played.emplace_back(Levels().loadedTemplate(), label());
        Win();
        // Runs just past the two-second wait, so each round includes the end of the win sequence.
        // ChestSchedule reloads directly after the win instead.
        Seconds(2.1);
        Reload();
    }
    // The level-end flow counts the wins towards the first chest level, due after two; a chest
    // level is not numbered.
    LevelManager& l = Levels();
    EXPECT_EQ(played, (std::vector<std::pair<std::string, std::string>>{
                          {"Levels/" + l.LevelTemplates[0], "Level 1"},
                          {"MiniGames/" + l.MiniGameLevels[0], loc.Translate("Special Level")},
                          {"Piniata/" + l.PinataLevel[0].Level, loc.Translate("Bonus Level")},
                          {"Levels/" + l.LevelTemplates[1], "Level 3"}}));
    EXPECT_EQ(Stored("VlevelCount"), 4);
}

// One second of the wait passes, then 400 frames with timeScale 0, which is over four seconds of
// frames. A wait on real time would have shown the end screen by then; a wait on game time still
// has its second half, 1.0 s, to run once the scale is back at 1.
TEST_F(States, GameTimeStandingStillHoldsTheWinSequence) {
    Start();
    ReachPlay();
    Win();
    Seconds(1.0);
    eng::Time::timeScale = 0;
    Frames(400);
    EXPECT_FALSE(Shown(Hud().levelEnd.EndScreen));
    eng::Time::timeScale = 1;
    EXPECT_NEAR(UntilShown(Hud().levelEnd.EndScreen), 1.0, 2.0 / 90);
}

TEST_F(States, WinningTheLastOrdinaryTemplateWrapsToTheFirst) {
    Start();
    ReachPlay();
    int last = static_cast<int>(Levels().LevelTemplates.size()) - 1;
    // Written after the boot because the list length is known only then. The level on screen is
    // still the first one, but the win works from the stored index: with the index at the last
    // entry, one step further is past the list and becomes 0.
    engine->prefs().SetInt("VLevel", last);
    Win();
    EXPECT_EQ(Stored("VLevel"), 0);
}

// One row per number of wins stored before the level. The win under test is counted before the
// screen is decided, so 2 stored wins make this the third.
struct MissionCase {
    int levelsWonBefore;
    bool screen;  // the mission screen comes before the interstitial: half a second later
};

class MissionScreen : public States, public ::testing::WithParamInterface<MissionCase> {};

// The completed mission is planted after the boot, so the number of wins is what decides whether
// its screen opens. When it opens, the end screen comes at 2.5 s instead of 2.0 s and the flag is
// cleared; when it does not, the flag stays set.
TEST_P(MissionScreen, OpensFromTheThirdWonLevelOn) {
    Preset("VlevelCount", GetParam().levelsWonBefore);
    Start();
    ReachPlay();
    AddCompletedMission();
    MissionManager* missions = MissionManager::instance;
    Win();
    double t = UntilShown(Hud().levelEnd.EndScreen);
    EXPECT_NEAR(t, GetParam().screen ? 2.5 : 2.0, 2.0 / 90);
    EXPECT_EQ(missions->missionCompleted, !GetParam().screen) << "cleared when the screen opened";
}

// The rows sit on both sides of the limit: 0 and 1 wins before give the first and second win and
// no screen, 2 gives the third and opens it, and 5 shows that it still opens later on.
INSTANTIATE_TEST_SUITE_P(LevelCounts, MissionScreen,
                         ::testing::Values(MissionCase{0, false}, MissionCase{1, false}, MissionCase{2, true},
                                           MissionCase{5, true}),
                         [](const auto& i) { return "AfterWins" + std::to_string(i.param.levelsWonBefore); });

TEST_F(States, AWonMiniGameMovesTheMiniGameCounterAndResetsTheOrdinaryOne) {
    // The last entry of the list, whatever its length.
    Start();
    ReachPlay();
    // The first boot serves to read the length of the list. The presets then put the counter on
    // its last entry, and the second Start() boots into that mini-game; VTotalLevel at 1 is what
    // makes a mini-game due.
    int last = static_cast<int>(Levels().MiniGameLevels.size()) - 1;
    Preset("VTotalLevel", 1);
    Preset("VMiniGameCount", last);
    Start();
    ReachPlay();
    ASSERT_EQ(GameManager::CurrentGameType(), GameType::Math);
    ASSERT_EQ(Levels().loadedTemplate(), "MiniGames/" + Levels().MiniGameLevels.back());
    Win();
    // The counter stood on the last index, so moving it by one leaves the list and it starts again
    // at 0. VLevel stays as it was, since a mini-game uses up no ordinary template.
    EXPECT_EQ(Stored("VMiniGameCount"), 0) << "wrapped after the last";
    EXPECT_EQ(Stored("VTotalLevel"), 0);
    EXPECT_EQ(Stored("VtotalMiniCount"), 0);
    EXPECT_EQ(Stored("levelOrder"), 1) << "mini-games are numbered levels";
    EXPECT_EQ(Stored("VLevel"), 0);
}

// One row per chest counter value before the win. The two flags are independent of each other: the
// row starting at 1 resets without the prompt, the row starting at 3 prompts without a reset.
struct ChestCase {
    int before, after;
    bool resetsCounts;
    bool rateUs;  // the rate-us prompt puts half a second before the chest screen
};

class ChestWin : public States, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestWin, CountsTheChestAndShowsTheChestScreen) {
    const ChestCase& c = GetParam();
    // EnableChest outranks the mini-game: VTotalLevel at 1 would make a mini-game due by itself,
    // yet the assertion below expects a chest level. The two counts start at 1 rather than 0 so
    // that a reset can be told from a value left alone.
    Preset("EnableChest", 1);
    Preset("VchestLevelCount", c.before);
    Preset("VTotalLevel", 1);
    Preset("VtotalMiniCount", 1);
    Preset("levelOrder", 4);
    Start();
    ReachPlay();
    ASSERT_EQ(GameManager::CurrentGameType(), GameType::Pinata);
    Win();
    // A chest win still adds to the number of levels won, although levelOrder, which feeds the
    // label, stays at 4.
    EXPECT_EQ(Stored("VlevelCount"), 1);
    EXPECT_EQ(Stored("levelOrder"), 4) << "a chest level is not a numbered level";
    EXPECT_FALSE(Shown(Hud().levelEnd.levelCompleted));
    // The chest counters move when the end sequence starts, with the win.
    EXPECT_EQ(Stored("VchestLevelCount"), c.after);
    EXPECT_EQ(Stored("EnableChest"), 0);
    EXPECT_EQ(Stored("VTotalLevel"), c.resetsCounts ? 0 : 1);
    EXPECT_EQ(Stored("VtotalMiniCount"), c.resetsCounts ? 0 : 1);
    EXPECT_NEAR(UntilShown(Hud().levelEnd.chestScreen), c.rateUs ? 2.5 : 2.0, 2.0 / 90);
    EXPECT_FALSE(Shown(Hud().levelEnd.EndScreen)) << "no interstitial and no end screen after a chest";
}

// The counts are reset on the wins that take the chest counter to 2 and to 3, and the prompt
// delays the screen in the rows starting at 0, 2 and 3. The rows starting at 1 and 4 show the
// plain 2.0 s wait.
INSTANTIATE_TEST_SUITE_P(Counts, ChestWin,
                         ::testing::Values(ChestCase{0, 1, false, true}, ChestCase{1, 2, true, false},
                                           ChestCase{2, 3, true, true}, ChestCase{3, 4, false, true},
                                           ChestCase{4, 5, false, false}),
                         [](const auto& i) { return "ChestsBefore" + std::to_string(i.param.before); });

TEST_F(States, ChestCounterWrapsAfterTheLastRecord) {
    Start();
    ReachPlay();
    // The list length is known once the scene is up, so the index is stored now and Reload()
    // brings in the last chest level. Winning it moves the counter past the list and back to 0.
    int last = static_cast<int>(Levels().PinataLevel.size()) - 1;
    engine->prefs().SetInt("EnableChest", 1);
    engine->prefs().SetInt("VchestLevelCount", last);
    Reload();
    ASSERT_EQ(Levels().loadedTemplate(), "Piniata/" + Levels().PinataLevel.back().Level);
    Win();
    EXPECT_EQ(Stored("VchestLevelCount"), 0);
}

// A new player's chest levels until the chest list starts again, with the switch for more chest
// levels off and on: every record comes in order, the wins between chests reach the long period,
// and from the chest count where the mini-game threshold becomes 2 a mini-game waits for two
// ordinary wins.
struct ScheduleCase {
    const char* name;
    int morePinata;
    std::vector<int> between;  // levels won before each chest level, one round of the list and one more
};

class ChestSchedule : public States, public ::testing::WithParamInterface<ScheduleCase> {};

// Plays level after level until each chest record has come once and the first has come again,
// noting what was played between them. It reloads straight after each win, which works because the
// counters move with the win and not at the end of its sequence.
TEST_P(ChestSchedule, ReachesItsLongPeriodsBeforeTheListStartsAgain) {
    const ScheduleCase& c = GetParam();
    Preset("isMorePinata", c.morePinata);
    Start();
    ReachPlay();
    std::vector<std::string> chests;
    std::vector<int> between;
    std::vector<int> ordinaryRuns;  // ordinary levels in a row before each mini-game
    // Two separate tallies: wins counts the levels since the last chest level and starts again
    // there, run counts ordinary levels since the last mini-game and carries on across a chest
    // level.
    int wins = 0, run = 0;
    const size_t records = Levels().PinataLevel.size();
    // The expected gaps are written out by hand, one per record plus one for the second round, so
    // a chest list of another length stops here instead of failing in a less clear way further
    // down.
    ASSERT_EQ(c.between.size(), records + 1);
    while (chests.size() < records + 1) {
        // Read before the win, because Win() and Reload() replace the level with the next one.
        GameType kind = GameManager::CurrentGameType();
        if (kind == GameType::Pinata) {
            chests.push_back(Levels().loadedTemplate());
            between.push_back(wins);
            wins = 0;
        } else {
            ++wins;
            if (kind == GameType::Normal)
                ++run;
            else {
                ordinaryRuns.push_back(run);
                run = 0;
            }
        }
        Win();
        Reload();
        // Keeps the loop from running on for good when no chest level comes. The longest expected
        // gap is 10, so 20 leaves room for a wrong period to show up in the comparison below.
        ASSERT_LT(wins, 20) << "no chest level came";
    }
    std::vector<std::string> expected;
    for (size_t i = 0; i < records; ++i) expected.push_back("Piniata/" + Levels().PinataLevel[i].Level);
    expected.push_back(expected.front());
    EXPECT_EQ(chests, expected);
    EXPECT_EQ(between, c.between);
    ASSERT_FALSE(ordinaryRuns.empty());
    // A new player's first mini-game follows one ordinary win. The find below then needs a run of
    // 2 somewhere later, so a threshold that stayed at 1 for the whole round would fail.
    EXPECT_EQ(ordinaryRuns.front(), 1);
    EXPECT_NE(std::find(ordinaryRuns.begin(), ordinaryRuns.end(), 2), ordinaryRuns.end())
        << "the threshold of two ordinary wins is reached";
}

// The first two gaps are 2 and 3 with the switch off or on. After that the standard schedule grows
// to 5 and then 10, while the other stays at 3. The closing 2 is the first record again, back with
// its own short gap.
INSTANTIATE_TEST_SUITE_P(Switch, ChestSchedule,
                         ::testing::Values(ScheduleCase{"Standard", 0, {2, 3, 5, 10, 10, 10, 10, 10, 10, 2}},
                                           ScheduleCase{"MorePinata", 1, {2, 3, 3, 3, 3, 3, 3, 3, 3, 2}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(States, RescueAndMysteryWinsChangeNoCounter) {
    Preset("checkRescueLevel", 1);
    Preset("currentRescueLevel", 1);
    Start();
    ReachPlay();
    Win();
    EXPECT_EQ(Stored("VlevelCount"), 0);
    EXPECT_EQ(Stored("levelOrder"), 0);
    EXPECT_EQ(Stored("VLevel"), 0);
    // Goes past the two seconds after which an ordinary win would show its end screen, so its
    // absence here means something.
    Seconds(2.1);
    EXPECT_FALSE(Shown(Hud().levelEnd.EndScreen)) << "the level-end flow moves a rescue level on";

    engine->prefs().SetInt("checkRescueLevel", 0);
    engine->prefs().SetInt("MysteryLevel", 1);
    // The mystery level's own manager moved the index past the end of the list.
    engine->prefs().SetInt("currentMysteryLevel", 0);
    Reload();
    // Stored after the reload on purpose: loading a level brings an index past the end back to 0
    // by itself, as PastTheEnd shows. Set at this point, the wrap has to be done by the win.
    engine->prefs().SetInt("currentMysteryLevel", static_cast<int>(Levels().MysteryLevelTemplates.size()));
    Win();
    EXPECT_EQ(Stored("currentMysteryLevel"), 0);
    EXPECT_EQ(Stored("VlevelCount"), 0);
}

TEST_F(States, ALossWaitsOneSecondThenShowsGameOverAndStoresRetry) {
    // A first start switches vibration off; this player has switched it on.
    Preset("isDefault", 1);
    Preset("Vibrate", 0);
    Start();
    ReachPlay();
    // PLAY is not pressed in this test, so the in-play screen is switched on by hand; otherwise
    // the check that the loss hides it could pass without the loss doing anything.
    Hud().hud.GamePlayScreen->SetActive(true);
    Game().CURRENTGAMEPLAYSTATE(State::Game);
    // The count is taken first and compared as a difference, so buzzes played earlier do not
    // matter.
    int failures = eng::Haptics::CountPlayed(eng::HapticCall::Failure);
    Game().CURRENTGAMEPLAYSTATE(State::Lose);
    EXPECT_EQ(eng::Haptics::CountPlayed(eng::HapticCall::Failure), failures + 1);
    EXPECT_EQ(StoredText("levelStartType"), "retry");
    EXPECT_FALSE(Shown(Hud().hud.GamePlayScreen)) << "at once";
    EXPECT_NEAR(UntilShown(Hud().levelEnd.GameOverScreen), 1.0, 2.0 / 90);
    EXPECT_EQ(Stored("VlevelCount"), 0);
    EXPECT_EQ(Stored("VLevel"), 0);

    // A retry plays the same template.
    Reload();
    EXPECT_EQ(Levels().loadedTemplate(), "Levels/" + Levels().LevelTemplates[0]);
}

// The loss stores "retry" and the win stores "new", while a report carries the type its own
// attempt began with. So the failed attempt reports "new", and both the start and the completion
// of the second attempt report "retry".
TEST_F(States, StartTypeAcrossALossAndAWin) {
    Start();
    ReachPlay();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].params["missionStartedType"], "new");

    // A level kind that can be lost reports the failure before it sets the state.
    AnalyticsManager::instance->LevelFailed("level", Stored("VlevelCount") + 1);
    Game().CURRENTGAMEPLAYSTATE(State::Lose);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[1].kind, AnalyticsReport::Kind::MissionFailed);
    EXPECT_EQ(Reports()[1].params["missionStartedType"], "new") << "the failed attempt was a new start";

    Reload();
    ASSERT_EQ(Reports().size(), 3u);
    EXPECT_EQ(Reports()[2].kind, AnalyticsReport::Kind::MissionStarted);
    EXPECT_EQ(Reports()[2].params["missionStartedType"], "retry");

    // Sent before Win() for the same reason as the failure above: the win stores "new", and a
    // report made after it could no longer say how this attempt began.
    AnalyticsManager::instance->LevelComplete("level", Stored("VlevelCount") + 1);
    Win();
    ASSERT_EQ(Reports().size(), 4u);
    EXPECT_EQ(Reports()[3].kind, AnalyticsReport::Kind::MissionCompleted);
    EXPECT_EQ(Reports()[3].params["missionStartedType"], "retry");
    EXPECT_EQ(StoredText("levelStartType"), "new");

    Reload();
    EXPECT_EQ(Reports().back().params["missionStartedType"], "new");
    // One win is stored, and the reported number is that count plus one.
    EXPECT_EQ(Reports().back().level, 2);
}

// Builds by hand the objects a bonus knife would bring, so the win has something to switch over.
// The 6 coins appear twice: as "+6" in the end text and in the reward, 20 + 6 = 26.
TEST_F(States, AWinWithTheBonusKnifeShowsItsCoins) {
    Start();
    ReachPlay();
    eng::World& w = engine->world();
    EffectsController* fx = EffectsController::instance;
    ASSERT_NE(fx, nullptr) << "the cutter brings the effects";
    fx->coinCount = 6;
    fx->fKnifeBG = w.Create("fKnifeBG");
    eng::SceneObject* glow = w.Create("Glow", &fx->fKnifeBG->transform);
    UIController& hud = Hud();
    hud.hud.coinText = w.Create("coinText");
    hud.hud.endCoinText = w.Create("endCoinText");
    hud.hud.endCoinText->SetActive(false);
    eng::SceneObject* row = w.Create("Row", &hud.hud.endCoinText->transform);
    // The icon carries a text as well and comes first, so writing to the first text found under
    // the row would leave the amount empty.
    w.Create("Icon", &row->transform)->AddComponent<eng::Text>();
    auto* amount = w.Create("Amount", &row->transform)->AddComponent<eng::Text>();
    Game().bonusKnife = w.Create("BonusKnife");

    Win();
    EXPECT_FALSE(Game().bonusKnife->activeSelf());
    EXPECT_FALSE(hud.hud.coinText->activeSelf());
    EXPECT_TRUE(hud.hud.endCoinText->activeSelf());
    EXPECT_EQ(TextOf(amount), "+6");
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_EQ(Game().levelReward, 26) << "20 and the coins the bonus knife cut";
}

TEST_F(States, TheNotReadyOverlayFollowsVideoReadiness) {
    Start("test");
    ReachPlay();
    eng::World& w = engine->world();
    eng::SceneObject* button = w.Create("AdButton");
    w.Create("Label", &button->transform);
    eng::SceneObject* overlay = w.Create("NotReady", &button->transform);
    overlay->SetActive(false);
    Hud().offers.NewAdButtons.push_back(button);
    // Started by the test after the button has joined the list. The overlay is checked before a
    // frame has run, so the first step of the sequence must happen within the start itself.
    auto seq = Game().StartSequence(Game().checkInternetConnection());
    EXPECT_TRUE(overlay->activeSelf()) << "no video during the warm-up";
    EXPECT_TRUE(engine->world().sequences().IsRunning(seq));
    // Allows 360 frames, four seconds at 90 a second, for a video to become ready. The two extra
    // frames below let the sequence end after it has hidden the overlay.
    ASSERT_TRUE(RunUntil([&] { return !overlay->activeSelf(); }, 4 * 90));
    EXPECT_TRUE(PublisherServices::IsRewardedVideoReady());
    Frames(2);
    EXPECT_FALSE(engine->world().sequences().IsRunning(seq)) << "ends once a video is ready";
}

TEST_F(States, ProgressSurvivesARestart) {
    Start();
    ReachPlay();
    Win();
    engine->prefs().SetInt("Coins", 140);
    EXPECT_EQ(Stored("Coins"), 140) << "read back in the same frame";
    Start();  // the application ends and starts again
    ReachPlay();
    EXPECT_EQ(Stored("Coins"), 140);
    EXPECT_EQ(Levels().loadedTemplate(), "MiniGames/" + Levels().MiniGameLevels[0]) << "the level after the first win";
    EXPECT_EQ(Stored("VlevelCount"), 1);
}

}  // namespace

namespace {

// A stored index that has run past its list: the level it names must still be a level.
struct PastTheEndCase {
    const char* name;
    // Preference keys and values written before the boot. Besides the index under test they hold
    // the flag or count that makes that kind of level due.
    std::vector<std::pair<std::string, int>> stored;
    std::string folder;    // where the first template of the list lives
    // Held as a name because the lists can be read only after the scene has booted, long after the
    // table was built.
    std::string listOf;    // the LevelManager list whose first entry is played
    std::string indexKey;  // stored back in range
    int inRange = 0;       // the value stored back (rescue records count from 1)
};

class PastTheEnd : public States, public ::testing::WithParamInterface<PastTheEndCase> {};

// Boots with an index outside its list and expects the first entry to load and the corrected index
// to be stored. A Normal index goes back to 0, a rescue index to 1.
TEST_P(PastTheEnd, AStoredIndexPastItsListWrapsToTheFirstTemplate) {
    const PastTheEndCase& c = GetParam();
    for (auto& [k, v] : c.stored) Preset(k, v);
    Start();
    ReachPlay();
    std::string first;
    if (c.listOf == "LevelTemplates") first = Levels().LevelTemplates.front();
    if (c.listOf == "MiniGameLevels") first = Levels().MiniGameLevels.front();
    if (c.listOf == "MysteryLevelTemplates") first = Levels().MysteryLevelTemplates.front();
    if (c.listOf == "PinataLevel") first = Levels().PinataLevel.front().Level;
    if (c.listOf == "RescueLevel") first = Levels().RescueLevel.front().Level;
    // Also stops a row whose listOf matches none of the names above, which would otherwise compare
    // against the bare folder.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Levels().loadedTemplate(), c.folder + first);
    EXPECT_EQ(Stored(c.indexKey.c_str()), c.inRange) << "stored back in range";
    // And the level it spawned can be won.
    Win();
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), State::Win);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PastTheEnd,
    ::testing::Values(
        PastTheEndCase{"Ordinary", {{"VLevel", 999}}, "Levels/", "LevelTemplates", "VLevel"},
        PastTheEndCase{"Negative", {{"VLevel", -3}}, "Levels/", "LevelTemplates", "VLevel"},
        PastTheEndCase{
            "MiniGame", {{"VTotalLevel", 1}, {"VMiniGameCount", 40}}, "MiniGames/", "MiniGameLevels", "VMiniGameCount"},
        PastTheEndCase{
            "Chest", {{"EnableChest", 1}, {"VchestLevelCount", 30}}, "Piniata/", "PinataLevel", "VchestLevelCount"},
        PastTheEndCase{"Mystery",
                       {{"MysteryLevel", 1}, {"currentMysteryLevel", 17}},
                       "Mystery/",
                       "MysteryLevelTemplates",
                       "currentMysteryLevel"},
        // A rescue level paid for with a video is played: the first record, counted from 1.
        PastTheEndCase{"Rescue",
                       {{"checkRescueLevel", 1}, {"currentRescueLevel", 40}},
                       "Rescue/",
                       "RescueLevel",
                       "currentRescueLevel",
                       1},
        PastTheEndCase{"RescueZero",
                       {{"checkRescueLevel", 1}, {"currentRescueLevel", 0}},
                       "Rescue/",
                       "RescueLevel",
                       "currentRescueLevel",
                       1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The same tests' levels with the rescue list emptied, so there is no first record for a rescue
// index to fall back on.
class NoRescueRecords : public States {
protected:
    void SetUp() override {
        UseTestLevels([](eng::Json& lm) { lm["RescueLevel"] = eng::Json::array(); });
    }
};

// With no record to play, wrapping the index cannot help. The flag has to be cleared in storage as
// well as ignored, or the next load would ask for a rescue level again.
TEST_F(NoRescueRecords, ARescueFlagClearsItselfAndAnOrdinaryLevelIsPlayed) {
    Preset("checkRescueLevel", 1);
    Preset("currentRescueLevel", 1);
    Start();
    ReachPlay();
    EXPECT_FALSE(Levels().rescueLevel);
    EXPECT_EQ(Stored("checkRescueLevel"), 0);
    EXPECT_EQ(Levels().loadedTemplate(), "Levels/" + Levels().LevelTemplates.front());
}

TEST_F(States, OnlyTheFirstWinOrLossOfASceneCounts) {
    Preset("Coins", 100);
    Start();
    ReachPlay();
    Win();
    int coins = Stored("Coins");
    // The 100 coins preset plus the plain reward of 20, paid at once with the win.
    EXPECT_EQ(coins, 120);
    // A late band piece, a second tap, a loss after the win: none of them is a second decision.
    Game().CURRENTGAMEPLAYSTATE(State::Win);
    Game().CURRENTGAMEPLAYSTATE(State::Lose);
    // Longer than the win's two seconds and the loss's one second, so a second sequence started by
    // either extra state would have shown itself by now.
    Seconds(2.5);
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), State::Win);
    EXPECT_EQ(Stored("VlevelCount"), 1);
    EXPECT_EQ(Stored("VLevel"), 1);
    EXPECT_EQ(Stored("Coins"), coins);
    EXPECT_FALSE(Shown(Hud().levelEnd.GameOverScreen));

    // The decision belongs to the scene: after a reload a new one can be made, and this time the
    // loss comes first.
    Reload();
    Game().CURRENTGAMEPLAYSTATE(State::Game);
    Game().CURRENTGAMEPLAYSTATE(State::Lose);
    Game().CURRENTGAMEPLAYSTATE(State::Win);
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), State::Lose);
    EXPECT_EQ(Stored("VlevelCount"), 1) << "a lost level is not won afterwards";
}

TEST_F(States, ALevelWonUnderTheWeaponChoiceReportsItsStartFirstWithTheSpawnedNumber) {
    // The weapon choice holds game time from the level's first frame: the win arrives before the
    // start's short wait is over.
    Preset("isWeaponSelect", 1);
    Preset("VlevelCount", 4);
    Preset("levelOrder", 4);
    Start();
    // Waits for the weapon screen itself, with game time held, and does not use ReachPlay(). The
    // start report is therefore still waiting, which the empty list confirms.
    ASSERT_TRUE(RunUntil([&] { return UIController::instance && Shown(Hud().menus.WeaponScreen); }));
    ASSERT_TRUE(Reports().empty());
    AnalyticsManager::instance->LevelComplete("level", Stored("VlevelCount") + 1);
    Win();
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[0].kind, AnalyticsReport::Kind::MissionStarted);
    EXPECT_EQ(Reports()[0].level, 5) << "the number of the level spawned, not of the win's count";
    EXPECT_EQ(Reports()[1].kind, AnalyticsReport::Kind::MissionCompleted);
    EXPECT_EQ(TextOf(Hud().hud.levels.at(0)), "Level 5");
    // Closing the screen lets game time run again. Half a second later the start's own wait would
    // be over, so a start sent twice would show as a third report.
    ASSERT_TRUE(Press("Canvas/WeaponScreen/Card/Close")) << lastPress;
    Seconds(0.5);
    EXPECT_EQ(Reports().size(), 2u) << "sent once";
}

// Both numbers are a stored counter plus one. The report stays at INT_MAX, the label is worked out
// in a wider type and reads 2147483648, and the win leaves the stored counter at the top instead
// of wrapping it to a negative number.
TEST_F(States, ACounterAtTheTopOfItsRangeReportsTheTopNotAWrappedNumber) {
    Preset("VlevelCount", INT_MAX);
    Preset("levelOrder", INT_MAX);
    Start();
    ReachPlay();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].level, INT_MAX);
    EXPECT_EQ(TextOf(Hud().hud.levels.at(0)), "Level 2147483648");
    Win();
    EXPECT_EQ(Stored("VlevelCount"), INT_MAX);
}

// An advert raises a pause request with true when it begins and false when it ends. The end must
// not set the time scale to 1 while a screen that pauses the game is open; closing that screen
// does so.
TEST_F(States, TheEndOfAnAdvertLeavesGameTimeStillUnderAPausingScreen) {
    Start();
    ReachPlay();
    struct Screen {
        // The name appears in the failure message, since one loop runs the four screens through
        // the same checks.
        const char* name;
        std::function<void(bool)> openClose;
    };
    for (const Screen& s : {Screen{"settings", [&](bool o) { Hud().OpenCloseSettingPopUp(o); }},
                            Screen{"quit", [&](bool o) { Hud().OpenCloseQuitScreen(o); }},
                            Screen{"missions", [&](bool o) { Hud().OpenCloseNormalyMission(o); }},
                            Screen{"shop", [&](bool o) { ShopManager::instance->OpenCloseShop(o); }}}) {
        s.openClose(true);
        PublisherServices::PauseRequested.Raise(true);
        PublisherServices::PauseRequested.Raise(false);
        EXPECT_EQ(eng::Time::timeScale, 0.0f) << s.name;
        s.openClose(false);
        EXPECT_EQ(eng::Time::timeScale, 1.0f) << s.name;
    }
    // Two screens: closing one keeps the other's pause.
    Hud().OpenCloseSettingPopUp(true);
    // The shop closes first while the settings stay open, so time must remain at 0 until the
    // second close.
    ShopManager::instance->OpenCloseShop(true);
    ShopManager::instance->OpenCloseShop(false);
    EXPECT_EQ(eng::Time::timeScale, 0.0f);
    Hud().OpenCloseSettingPopUp(false);
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
}
