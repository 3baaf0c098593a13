// The rewarded offers on the simulated ad network, through the real play scene: every offer is
// brought on screen the way the game brings it, its video control is pressed, and the video is
// watched to its end, left early with the overlay's close control, not ready, or not there for
// want of a connection. Then the reward, the reports and the screens are what the player gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/text/Localization.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Image.h"
#include "game/GameFixture.h"
#include "game/cutting/BonusKnife.h"
#include "game/cutting/CounterArrow.h"
#include "game/cutting/EffectsController.h"
#include "game/minigames/PinataManager.h"
#include "game/services/TestAdServices.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;
using State = GameManager::GamePlayState;

namespace {

// The first two outcomes have a video to play and differ in how it ends. In the last two none
// plays, so the checks turn to the toast and the decline control.
enum class Outcome { Watched, LeftEarly, NotReady, NoConnection };

// These strings become the tail of each table test's name, where GoogleTest accepts letters,
// digits and underscores and wants no two names alike.
const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Watched:
            return "Watched";
        case Outcome::LeftEarly:
            return "LeftEarly";
        case Outcome::NotReady:
            return "NotReady";
        case Outcome::NoConnection:
            return "NoConnection";
    }
    // Reached for a value outside the enumerators. The switch has no default, so a compiler that
    // warns about unhandled enumerators can point here when one is added.
    return "";
}

// Null counts as not shown, and so does an object whose parent is switched off, because activity
// is asked for the whole hierarchy.
bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

// Fixture for the table below and for the single tests. Its void helpers use ASSERT, which on
// failure leaves the helper and not its caller, so a test has to look at HasFatalFailure itself if
// it must stop there.
class Offers : public GameTest {
public:
    // The placement table's steps reach the fixture from outside it.
    using GameTest::Game;
    using GameTest::lastPress;
    using GameTest::Levels;
    using GameTest::Preset;
    using GameTest::Press;
    using GameTest::RunUntil;
    using GameTest::Seconds;
    using GameTest::Stored;

    // Looks the controller up at each call and keeps nothing, so a test that runs through a reload
    // does not go on with the one from before it.
    UIController& UI() const { return *UIController::instance; }

    // Turns an outcome into start conditions: NotReady empties the video supply, NoConnection goes
    // in as the third argument of Start. Both are set before the game comes up, and so are the
    // presets, which callers must make before calling this.
    void StartOn(Outcome o) {
        videoFill = o != Outcome::NotReady;
        Start("test", "English", o == Outcome::NoConnection);
        ReachPlay();
    }
    void PressStart() { ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress; }
    void Win() { Game().CURRENTGAMEPLAYSTATE(State::Win); }
    // Waits until a different GameManager is in place and play is reachable again. Take `before`
    // ahead of the step that causes the reload: taken afterwards it equals the new instance and
    // the wait runs out. The old pointer is compared and not followed, so it may outlive its
    // object.
    bool Reloaded(GameManager* before) {
        return RunUntil([&] { return GameManager::Instance != before && InPlay(); }, 3000);
    }
    // The first chest level asks for a rating on the network's own screen: a player closes it.
    void CloseRateUs() {
        // The name is made a std::string so that the comparison is by content and not by pointer.
        ASSERT_TRUE(RunUntil([] { return std::string(TestAdServices::current()->showing()) == "screen"; }, 400));
        ASSERT_TRUE(Press("TestAdOverlay/Panel/Close")) << lastPress;
    }
    // An empty result means the pop-up is hidden; otherwise it is the text on the pop-up's first
    // child.
    std::string Toast() const {
        if (!Shown(UI().hud.messagePopUp)) return "";
        return TextOf(eng::ChildAt(UI().hud.messagePopUp, 0)->GetComponent<eng::Text>());
    }
    // Plays the video the press asked for to the end, or leaves it with the overlay's close
    // control as a player would.
    void EndVideo(Outcome o) {
        // The other two outcomes have no video on screen, so there is nothing to end.
        if (o != Outcome::Watched && o != Outcome::LeftEarly) return;
        ASSERT_STREQ(TestAdServices::current()->showing(), "video");
        // The video runs for 30 frames before the close press, so it is left partway and not at
        // its first frame. The control is the same one that closes the rating screen.
        if (o == Outcome::LeftEarly) {
            Frames(30);
            ASSERT_TRUE(Press("TestAdOverlay/Panel/Close")) << lastPress;
        }
        // Both ways out meet here: once the overlay names nothing, the caller can check what the
        // end of the video led to.
        ASSERT_TRUE(RunUntil([] { return std::string(TestAdServices::current()->showing()).empty(); }, 1000));
    }
    // The reports of `name` at `location`, in order.
    std::vector<eng::Json> Sent(const std::string& name, const std::string& location) const {
        std::vector<eng::Json> out;
        // The object test comes first because value() needs an object to look in. A report without
        // a location reads as "" and so does not match a named placement.
        for (const AnalyticsReport& r : Reports())
            if (r.name == name && r.params.is_object() && r.params.value("location", "") == location)
                out.push_back(r.params);
        return out;
    }
};

// ---- The placement table ---------------------------------------------------------------------

struct Placement {
    // First half of the test name, so it must be unique in the table and free of spaces and
    // punctuation.
    const char* name;
    // The key by which this placement's reports are picked out of everything sent. The test body
    // also compares it to single out the shop's coin offer.
    const char* location;
    // Brings the offer on screen and returns the path of its video control.
    std::function<std::string(Offers&)> show;
    // The tap report's level and item, read when the offer was shown.
    std::function<int()> level;
    // No value means the reports must carry a JSON null as the item name.
    std::function<std::optional<std::string>()> item;
    // The reward, and what a video left early leads to.
    std::function<void(Offers&, GameManager* before)> rewarded;
    // Like `rewarded`, this gets the manager that was there before the press, ready to hand to
    // Reloaded. Offers that stay in the same scene ignore it.
    std::function<void(Offers&, GameManager* before)> leftEarly;
    // The decline control the no-video rule shows (-1: the toast only).
    int decline;
};

using L = LevelManager;

// The parameter pairs an index into Placements() with an outcome. GetParam is static, which lets
// the table's captureless lambdas read the running test's outcome.
class PlacementTable : public Offers, public ::testing::WithParamInterface<std::tuple<int, Outcome>> {};

// Built on the first call, which comes from the test name generator before a scene exists. That is
// why entries hold functions and not values: a level, an item or a shop record can be read once
// the game is up.
const std::vector<Placement>& Placements() {
    static const std::vector<Placement> table = {
        {"KnifeMeter", "knifeReward",
         [](Offers& t) {
             // Three wins are already counted and this one is the fourth. With no video knife
             // unlocked the meter takes four, so the win fills it and brings the offer.
             t.Preset("knifeCount", 3);
             t.StartOn(std::get<1>(PlacementTable::GetParam()));
             t.PressStart();
             t.Win();
             // A lambda that returns a string cannot use ASSERT, which returns nothing, so a
             // failed wait is recorded here and the path is still handed back.
             EXPECT_TRUE(t.RunUntil([] { return Shown(UIController::instance->offers.AdButton[0]); }, 1500));
             return std::string("Canvas/EndScreen/Card/KnifeOffer/Watch");
         },
         [] { return static_cast<int>(L::LEVELCOUNT); },
         []() -> std::optional<std::string> { return ShopManager::instance->RVKnifes[0]->knifeName; },
         [](Offers& t, GameManager* before) {
             // The id is read while this scene's shop is still there, ahead of the reload waited
             // for at the end.
             int id = ShopManager::instance->RVKnifes[0]->id;
             EXPECT_EQ(t.Stored(("Knife" + std::to_string(id)).c_str()), 1) << "owned";
             EXPECT_EQ(t.Stored("CurrentKnife"), id) << "and in the hand";
             EXPECT_TRUE(t.Reloaded(before)) << "moves on after the grant";
         },
         [](Offers& t, GameManager*) {
             // Unlike most offers here, this one survives an early leave: the scene stays, with
             // the video control and the decline control both on screen.
             EXPECT_TRUE(Shown(UIController::instance->offers.AdButton[0])) << "the offer stays";
             EXPECT_TRUE(Shown(UIController::instance->offers.NoThanks[0]));
             EXPECT_EQ(t.Stored(("Knife" + std::to_string(ShopManager::instance->RVKnifes[0]->id)).c_str()), 0);
         },
         0},
        {"ChestBonus", "bonusReward",
         [](Offers& t) {
             t.Preset("EnableChest", 1);
             t.StartOn(std::get<1>(PlacementTable::GetParam()));
             // Set by hand just before the win so that the payout is a known number.
             PinataManager::instance->totalcoins = 35;
             t.Win();
             t.CloseRateUs();
             EXPECT_TRUE(t.RunUntil([] { return Shown(UIController::instance->offers.AdButton[5]); }, 1500));
             return std::string("Canvas/chestScreen/Card/ChestBonus/Watch");
         },
         [] { return static_cast<int>(L::LEVELCOUNT); }, []() -> std::optional<std::string> { return std::nullopt; },
         [](Offers& t, GameManager* before) {
             // Read ahead of the reload and compared after it, which shows that the money came
             // with the video's end and that the move-on added nothing.
             int coins = t.Stored("Coins");
             EXPECT_TRUE(t.Reloaded(before));
             EXPECT_EQ(t.Stored("Coins"), coins) << "paid when the video ended";
             // Three times 35 is 105, and the bonus pays that less the pinata's own 35, which
             // leaves 70. The forced win here does not put the 35 in the purse, as the 0 of the
             // early leave shows.
             EXPECT_EQ(coins, 70) << "the standard bonus triples the pinata's 35 coins";
         },
         [](Offers& t, GameManager* before) {
             // Here an early leave withdraws the offer and moves the game on, where the knife
             // meter's offer would stay.
             EXPECT_FALSE(Shown(UIController::instance->offers.AdButton[5]));
             EXPECT_TRUE(t.Reloaded(before));
             EXPECT_EQ(t.Stored("Coins"), 0);
         },
         1},
        {"Mystery", "mysteryLevelReward",
         [](Offers& t) {
             t.Preset("mysteryCount", 8);
             t.StartOn(std::get<1>(PlacementTable::GetParam()));
             t.Seconds(2.2);  // the network's first video warms up
             // Asks for the next level directly, with no level won, and the offer screen must be
             // up as soon as the call returns.
             UIController::instance->NextLevel();
             EXPECT_TRUE(Shown(UIController::instance->levelEnd.mysteryLevelScreen));
             return std::string("Canvas/mysteryLevelScreen/Card/Watch");
         },
         [] { return static_cast<int>(L::LEVELCOUNT); },
         []() -> std::optional<std::string> { return std::to_string(L::MYSTERYLEVELCOUNT); },
         [](Offers& t, GameManager* before) {
             // Waits first because the flag and the template checked next belong to the scene that
             // comes after the video.
             ASSERT_TRUE(t.Reloaded(before));
             EXPECT_TRUE(t.Levels().mystryLevel);
             // rfind with position 0 can match at the very start and nowhere else, so a result of
             // 0 means the name begins with "Mystery/".
             EXPECT_EQ(t.Levels().loadedTemplate().rfind("Mystery/", 0), 0u) << t.Levels().loadedTemplate();
         },
         [](Offers& t, GameManager* before) {
             // An early leave reloads too, but into an ordinary level, with the stored mystery
             // count untouched.
             ASSERT_TRUE(t.Reloaded(before));
             EXPECT_FALSE(t.Levels().mystryLevel);
             EXPECT_EQ(t.Stored("MysteryLevel"), 0);
         },
         2},
        {"Rescue", "rescueLevelReward",
         [](Offers& t) {
             t.StartOn(std::get<1>(PlacementTable::GetParam()));
             // The same wait as for the mystery offer. This one starts from the main menu, so
             // Start is not pressed.
             t.Seconds(2.2);
             EXPECT_TRUE(t.Press("Canvas/MainMenuScreen/Rescue")) << t.lastPress;
             EXPECT_TRUE(Shown(UIController::instance->levelEnd.RescueLevel));
             return std::string("Canvas/RescueLevel/Card/Watch");
         },
         [] { return static_cast<int>(L::LEVELCOUNT); },
         []() -> std::optional<std::string> { return std::to_string(L::CURRENTRESCUELEVEL); },
         [](Offers& t, GameManager* before) {
             ASSERT_TRUE(t.Reloaded(before));
             EXPECT_TRUE(t.Levels().rescueLevel);
             EXPECT_EQ(t.Levels().loadedTemplate().rfind("Rescue/", 0), 0u) << t.Levels().loadedTemplate();
         },
         [](Offers& t, GameManager* before) {
             ASSERT_TRUE(t.Reloaded(before));
             EXPECT_FALSE(t.Levels().rescueLevel);
             // Together with the flag above it shows that an early leave neither loads a rescue
             // level nor leaves one noted in storage.
             EXPECT_EQ(t.Stored("checkRescueLevel"), 0);
         },
         3},
        {"SpecialKnife", "specialKnifeReward",
         [](Offers& t) {
             t.Preset("isknifeTeaser", 1);
             t.Preset("checkSPKnife", 1);     // this scene plays the trial level
             t.Preset("RV_KnifeCount", 100);  // no knife meter: the win moves straight on
             t.StartOn(std::get<1>(PlacementTable::GetParam()));
             t.PressStart();
             t.Win();
             EXPECT_TRUE(t.RunUntil([] { return Shown(UIController::instance->levelEnd.SPKnifeScreen2); }, 1500));
             return std::string("Canvas/SPKnifeScreen2/Card/Watch");
         },
         [] { return static_cast<int>(L::LEVELCOUNT); },
         []() -> std::optional<std::string> { return ShopManager::instance->Knifes[24].knifeName; },
         [](Offers& t, GameManager* before) {
             // Ownership is checked before the reload: the knife is granted by the video's end,
             // not by the scene that follows.
             EXPECT_EQ(t.Stored("Knife24"), 1);
             EXPECT_TRUE(t.Reloaded(before));
         },
         [](Offers& t, GameManager* before) {
             // The game moves on either way; what the early leave costs the player is the knife.
             EXPECT_TRUE(t.Reloaded(before));
             EXPECT_EQ(t.Stored("Knife24"), 0);
         },
         4},
        {"TripleCoin", "tripleCoinReward",
         [](Offers& t) {
             t.Preset("isTripleCoin", 1);
             t.StartOn(std::get<1>(PlacementTable::GetParam()));
             t.PressStart();
             // A win pays 20 plus this count, so 15 gives 35. It has to be set before Win, which
             // is when the reward is paid.
             EffectsController::instance->coinCount = 15;  // a level reward of 35
             t.Win();
             EXPECT_TRUE(t.RunUntil([] { return Shown(UIController::instance->offers.AdButton[6]); }, 1500));
             EXPECT_FALSE(Shown(UIController::instance->levelEnd.nextButton)) << "the offer's controls lead on";
             return std::string("Canvas/EndScreen/Card/TripleCoinOffer/Watch");
         },
         [] { return static_cast<int>(L::LEVELCOUNT); }, []() -> std::optional<std::string> { return std::nullopt; },
         [](Offers& t, GameManager* before) {
             // Both the purse and the label are read before the reload. The label shows the
             // tripled total, 3 times 35, while the video itself adds 70 to the 35 already paid.
             EXPECT_EQ(t.Stored("Coins"), 105) << "35 paid at the win and 70 more";
             EXPECT_EQ(TextOf(UIController::instance->offers.newRewardText->GetComponent<eng::Text>()), "Reward: 105");
             EXPECT_TRUE(t.Reloaded(before));
         },
         [](Offers& t, GameManager* before) {
             EXPECT_TRUE(t.Reloaded(before));
             EXPECT_EQ(t.Stored("Coins"), 35);
         },
         6},
        {"FloatingKnife", "floatingKnifeReward",
         [](Offers& t) {
             t.Preset("isfloatingknife", 1);
             t.StartOn(std::get<1>(PlacementTable::GetParam()));
             t.PressStart();
             t.Seconds(2.2);
             // The empty path tells the test body that there is no control to press and that it
             // must tap the knife itself.
             return std::string();  // tapped in the world, below
         },
         [] { return L::LEVELCOUNT + 1; }, []() -> std::optional<std::string> { return std::nullopt; },
         [](Offers& t, GameManager*) {
             // The grant takes effect within the running level, so there is no reload to wait for
             // and `before` goes unused.
             EXPECT_EQ(t.Levels().bonusKnife, 1);
             EXPECT_FALSE(Shown(UIController::instance->hud.shopButton));
             EXPECT_FALSE(Shown(t.Game().bonusKnife));
             EXPECT_EQ(t.Game().currentGamePlayState, State::Game) << "the level goes on";
         },
         [](Offers& t, GameManager*) {
             // The knife is still afloat after an early leave and nothing has been granted.
             EXPECT_EQ(t.Levels().bonusKnife, 0);
             EXPECT_TRUE(Shown(t.Game().bonusKnife));
         },
         -1},
        {"MoreCoins", "coinsReward",
         [](Offers& t) {
             t.StartOn(std::get<1>(PlacementTable::GetParam()));
             // The wait comes before the shop is opened because the coin control goes by whether a
             // video was there at that moment.
             t.Seconds(2.2);
             EXPECT_TRUE(t.Press("Canvas/MainMenuScreen/Shop")) << t.lastPress;
             return std::string("Canvas/ShopScreen/MoreCoins");
         },
         [] { return L::LEVELCOUNT + 1; }, []() -> std::optional<std::string> { return std::nullopt; },
         [](Offers& t, GameManager*) {
             // The pop-up waits in game time: the coins come once the shop is closed.
             EXPECT_TRUE(t.Press("Canvas/ShopScreen/Header/Close")) << t.lastPress;
             t.Seconds(2);
             EXPECT_EQ(t.Stored("Coins"), 250);
         },
         [](Offers& t, GameManager*) {
             // Closes the shop and waits exactly as the rewarded case does, so the 0 cannot come
             // from looking before the pop-up would have paid.
             EXPECT_TRUE(t.Press("Canvas/ShopScreen/Header/Close")) << t.lastPress;
             t.Seconds(2);
             EXPECT_EQ(t.Stored("Coins"), 0);
         },
         -1},
    };
    return table;
}

// Each run brings the offer up, notes what the reports should say, presses, checks the tap and
// impression reports, and then follows the branch of its outcome to the placement's own checks.
TEST_P(PlacementTable, RewardReportsAndScreens) {
    const Placement& p = Placements()[static_cast<size_t>(std::get<0>(GetParam()))];
    Outcome outcome = std::get<1>(GetParam());
    std::string control = p.show(*this);
    // An ASSERT that failed inside a helper called by `show` ended that helper alone, so the test
    // stops here instead of pressing a control that may not be there.
    ASSERT_FALSE(HasFatalFailure());
    // Level and item are read before the press, since the video's end may reload the scene and
    // change both. The floating knife and the shop coins expect one more than LEVELCOUNT, the
    // other placements LEVELCOUNT as it stands.
    int level = p.level();
    std::optional<std::string> item = p.item();
    // Must be taken before the press, so that whatever reload follows shows up as a changed
    // instance.
    GameManager* before = GameManager::Instance;
    if (control.empty()) {
        // The floating knife: a finger on it where the camera shows it.
        eng::Vec3 at = Game().bonusKnife->transform.GetChild(1)->position();
        // The knife's world position is projected to the screen and tapped there, so the touch
        // goes the way a player's would instead of calling the knife's method.
        eng::Vec3 s = eng::Camera::main->WorldToScreenPoint(at);
        TapAt({s.x, s.y});
    } else if (std::string(p.location) == "coinsReward" && outcome != Outcome::Watched &&
               outcome != Outcome::LeftEarly) {
        // With no video when the shop opened the control takes no presses: nothing to offer.
        EXPECT_FALSE(Press(control));
        // A control that takes no press was not offered either, so no impression may be reported.
        EXPECT_TRUE(Sent("rvImpression", p.location).empty());
        // Leaves before the report checks, which expect one tap, and before the no-video checks,
        // which expect a toast.
        return;
    } else {
        ASSERT_TRUE(Press(control)) << lastPress;
    }
    auto clicked = Sent("rvClicked", p.location);
    // An ASSERT, because element 0 is read in the lines below.
    ASSERT_EQ(clicked.size(), 1u) << "one tap report";
    EXPECT_EQ(clicked[0]["lastMissionID"], level);
    EXPECT_EQ(clicked[0]["itemName"], item ? eng::Json(*item) : eng::Json(nullptr));
    // The tap is reported even when no video can play; this flag is what tells the two cases
    // apart.
    EXPECT_EQ(clicked[0]["adReady"], outcome == Outcome::Watched || outcome == Outcome::LeftEarly);
    auto shown = Sent("rvImpression", p.location);
    // Exactly one, however long the offer was up and although it was also pressed.
    ASSERT_EQ(shown.size(), 1u) << "one impression";
    EXPECT_EQ(shown[0]["lastMissionID"], level);
    EXPECT_EQ(shown[0]["itemName"], clicked[0]["itemName"]);

    switch (outcome) {
        case Outcome::Watched:
        case Outcome::LeftEarly: {
            EndVideo(outcome);
            // Collected after EndVideo, since the report is due at the video's end and would be
            // missing before it.
            auto watched = Sent("rvWatched", p.location);
            if (outcome == Outcome::Watched) {
                ASSERT_EQ(watched.size(), 1u);
                EXPECT_EQ(watched[0]["lastMissionID"], level);
                EXPECT_EQ(watched[0]["itemName"], clicked[0]["itemName"]);
                // Readiness belongs to the tap report; the watched report must not repeat it.
                EXPECT_FALSE(watched[0].contains("adReady"));
                // Runs last because several of these checks wait for the reload.
                p.rewarded(*this, before);
            } else {
                EXPECT_TRUE(watched.empty());
                p.leftEarly(*this, before);
            }
            break;
        }
        case Outcome::NotReady:
        case Outcome::NoConnection:
            EXPECT_STREQ(TestAdServices::current()->showing(), "");
            // The two causes have their own texts. The literals hold because StartOn starts the
            // game in English.
            EXPECT_EQ(Toast(), outcome == Outcome::NotReady ? "NO ADS AVAILABLE" : "NO INTERNET CONNECTION");
            // Of the two placements marked -1, the floating knife is the one that gets this far,
            // since the shop's coin offer returned above.
            if (p.decline >= 0) {
                EXPECT_TRUE(Shown(UI().offers.NoThanks[static_cast<size_t>(p.decline)]))
                    << "the decline control is the way on";
                // The chest bonus is the one entry whose slots differ: its decline control is 1
                // and its video control 5, because video slot 1 belongs to the playable variant.
                // The others use one number for both.
                EXPECT_TRUE(Shown(UI().offers.AdButton[static_cast<size_t>(p.decline == 1 ? 5 : p.decline)]))
                    << "the offer stays to be tapped again";
            }
            EXPECT_TRUE(Sent("rvWatched", p.location).empty());
            break;
    }
}

// Eight placements by four outcomes give 32 tests. Range leaves out its end, so the 8 must equal
// the table's size: a placement added without raising it would not run, and a larger number would
// index past the table.
INSTANTIATE_TEST_SUITE_P(Offers, PlacementTable,
                         ::testing::Combine(::testing::Range(0, 8),
                                            ::testing::Values(Outcome::Watched, Outcome::LeftEarly, Outcome::NotReady,
                                                              Outcome::NoConnection)),
                         [](const auto& i) {
                             // Index 0 with Watched, for example, becomes KnifeMeterWatched.
                             return std::string(Placements()[static_cast<size_t>(std::get<0>(i.param))].name) +
                                    OutcomeName(std::get<1>(i.param));
                         });

// ---- The knife meter -------------------------------------------------------------------------

TEST(KnifeRatio, ByTheVideoKnivesUnlockedSoFar) {
    struct Case {
        int moreKnife, unlocked, ratio;
    };
    // With moreKnife 0 the ratio is 4 before the first unlock, 10 from one to five and 15 from six
    // on. With 1 it stays at 3 or 4. A negative count gives the same 4 as zero.
    for (Case c :
         {Case{0, 0, 4}, Case{0, 1, 10}, Case{0, 5, 10}, Case{0, 6, 15}, Case{0, 20, 15}, Case{1, 0, 4}, Case{1, 1, 4},
          Case{1, 2, 3}, Case{1, 3, 4}, Case{1, 5, 3}, Case{1, 8, 3}, Case{1, 9, 4}, Case{0, -3, 4}})
        EXPECT_EQ(UIController::KnifeRatio(c.moreKnife, c.unlocked), c.ratio) << c.moreKnife << " " << c.unlocked;
}

TEST_F(Offers, TheMeterClimbsOnePercentAFrameToAQuarterThenMovesOn) {
    Start();
    ReachPlay();
    PressStart();
    Win();  // the first won level: one of four
    ASSERT_EQ(Stored("knifeCount"), 1);
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.EndScreen); }, 600));
    eng::Text* percent = UI().offers.chestPercentage;
    EXPECT_EQ(TextOf(percent), "0%");
    // Runs to the first change, so that the loop below can count from a known frame however long
    // the screen took to start climbing.
    ASSERT_TRUE(RunUntil([&] { return TextOf(percent) != "0%"; }, 100));
    EXPECT_EQ(TextOf(percent), "1%");
    // Starts at 1 because 1% is already showing. From here the count and the percentage must stay
    // equal.
    int frames = 1;
    // The bound of 200 ends the loop if the meter never reaches its target.
    while (TextOf(percent) != "25%" && frames < 200) {
        Frames(1);
        ++frames;
        EXPECT_EQ(TextOf(percent), std::to_string(frames) + "%");
    }
    // One win of the four needed is a quarter, so 25 steps of one percent.
    EXPECT_EQ(frames, 25);
    EXPECT_NEAR(UI().offers.ChestFill->fillAmount, 0.25f, 1e-4f);
    Frames(2);
    EXPECT_EQ(TextOf(percent), "25%") << "it stops at the target";
    EXPECT_FALSE(UI().offers.knifeUnlocked);
    // This check and the next lie on either side of the 0.8 s delay: nothing at about 0.7 s, moved
    // on by about 0.9 s.
    Seconds(0.7);
    EXPECT_FALSE(UI().movedOn());
    Seconds(0.2);
    EXPECT_TRUE(UI().movedOn()) << "0.8 s later the game moves on";
}

TEST_F(Offers, TheWinThatFillsTheMeterUnlocksTheKnifeInItsColourAndOffersIt) {
    Preset("knifeCount", 3);
    Start("test", "German");
    ReachPlay();
    PressStart();
    Win();
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.EndScreen); }, 600));
    EXPECT_FALSE(Shown(UI().levelEnd.nextButton)) << "the offer leads on, not the next control";
    // Already set when the end screen appears, before the video control is waited for.
    EXPECT_TRUE(UI().offers.knifeUnlocked);
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().offers.AdButton[0]); }, 600));
    // A copy: the record goes with its scene when the decline reloads it.
    const KnifeSlot knife = *ShopManager::instance->RVKnifes[0];
    eng::Text* line = UI().offers.KnifeUnlocked->GetComponent<eng::Text>();
    eng::Localization& loc = eng::Localization::Get();
    // Builds the expected line from the translation table, name and word translated and
    // upper-cased separately. The literal below then pins the German text, so a missing
    // translation cannot pass on both sides.
    EXPECT_EQ(line->text,
              eng::UpperCase(loc.Translate(knife.knifeName)) + "\n" + eng::UpperCase(loc.Translate("UNLOCKED!")));
    EXPECT_EQ(line->text, "PIZZASCHNEIDER\nFREIGESCHALTET!");
    EXPECT_EQ(line->color, (eng::Color{247 / 255.0f, 100 / 255.0f, 1, 1}));
    EXPECT_TRUE(Shown(UI().offers.KnifeDescription));
    EXPECT_FALSE(Shown(ObjectOf(UI().offers.chestPercentage)));
    // Read before any control is pressed, so the step to the next knife comes from filling the
    // meter and not from the player's answer.
    EXPECT_EQ(Stored("RV_KnifeCount"), 1) << "the meter moved on, watched or not";
    EXPECT_EQ(Stored("knifeCount"), 0);
    auto eligible = std::find_if(Reports().begin(), Reports().end(),
                                 [](const AnalyticsReport& r) { return r.name == "itemEligible"; });
    ASSERT_NE(eligible, Reports().end());
    EXPECT_EQ(eligible->params["itemIndex"], knife.id);
    EXPECT_EQ(eligible->params["itemName"], knife.knifeName);
    // The decline control 3 s after the video control, in game time.
    Seconds(2.9);
    EXPECT_FALSE(Shown(UI().offers.NoThanks[0]));
    // Brings the wait to 3.05 s. Together with the check at 2.9 s it places the decline control's
    // appearance at the three-second mark.
    Seconds(0.15);
    EXPECT_TRUE(Shown(UI().offers.NoThanks[0]));
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/EndScreen/Card/KnifeOffer/NoThanks")) << lastPress;
    ASSERT_TRUE(Reloaded(before));
    // Uses the copied record, since the shop it came from went with the old scene.
    EXPECT_EQ(Stored(("Knife" + std::to_string(knife.id)).c_str()), 0) << "declined: made available, not owned";
}

// Without an ad network no video can ever be ready: the offer shows no video control, only its
// way on, at once, and the meter still moves on to the next knife.
TEST_F(Offers, WithoutAnAdNetworkTheOfferShowsItsWayOnAtOnce) {
    Preset("knifeCount", 3);
    Start("offline");
    ReachPlay();
    PressStart();
    Win();
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().offers.KnifeDescription); }, 600));
    // The short limit is the point of this check: with an ad network the decline control comes 3 s
    // after the video control.
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().offers.NoThanks[0]); }, 30)) << "the way on waits for nothing";
    EXPECT_FALSE(Shown(UI().offers.AdButton[0])) << "no video control that can never load";
    EXPECT_EQ(Stored("RV_KnifeCount"), 1) << "the meter moved on";
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/EndScreen/Card/KnifeOffer/NoThanks")) << lastPress;
    ASSERT_TRUE(Reloaded(before));
}

// A stored meter out of range reads as the nearest end of it, never past the knife list.
TEST_F(Offers, AStoredMeterOutOfRangeStaysInsideTheKnifeList) {
    // `meter` says whether the end screen with the meter is expected, and `rvAfter` what must be
    // stored as RV_KnifeCount afterwards.
    struct Case {
        int rvKnifeCount, knifeCount;
        bool meter;
        int rvAfter;
    };
    // In order: -5 is read as the first knife but stays stored as it was; 99 wins fill the meter
    // and step to knife 1; -7 leaves it unfilled; and 1000 lies past the list, so there is no
    // meter and the value is kept.
    for (Case c : {Case{-5, 1, true, -5}, Case{0, 99, true, 1}, Case{0, -7, true, 0}, Case{1000, 2, false, 1000}}) {
        SCOPED_TRACE(std::to_string(c.rvKnifeCount) + " " + std::to_string(c.knifeCount));
        // Drops the last case's presets, which would otherwise be carried into this start.
        presets.clear();
        // An ordinary level each time, whatever the last one counted.
        Preset("EnableChest", 0);
        Preset("ChestCount", 0);
        Preset("VTotalLevel", 0);
        Preset("RV_KnifeCount", c.rvKnifeCount);
        Preset("knifeCount", c.knifeCount);
        Start();
        ReachPlay();
        PressStart();
        Win();
        // Whatever was stored before, one win must bring the count back into 0 to 4.
        EXPECT_GE(Stored("knifeCount"), 0);
        EXPECT_LE(Stored("knifeCount"), 4);
        if (c.meter) {
            ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.EndScreen); }, 600));
            // Gives the meter time to climb and settle before the knife index is read.
            Seconds(1.5);
        } else {
            ASSERT_TRUE(RunUntil([&] { return UI().movedOn(); }, 600)) << "every video knife is out: straight on";
            EXPECT_FALSE(Shown(UI().levelEnd.EndScreen));
        }
        EXPECT_EQ(Stored("RV_KnifeCount"), c.rvAfter);
        // Closes this case's game so that the next can start its own. GoogleTest calls TearDown
        // once more after the body, so it has to bear running twice.
        TearDown();
    }
}

// ---- The chest bonus's needle ------------------------------------------------------------------

TEST(CounterArrow, TheMultiplierFallsAwayFromUpright) {
    struct Case {
        float z, multiplier;
    };
    // The arguments 36 and 3 make a step of 12 degrees, each taking 1 off the top value of 5: 12
    // gives 4, 30 gives 2.5, 60 gives 0. Past 60 the distance counts positive again, so 90 gives
    // 2.5, and 330 reads as -30.
    for (Case c : {Case{0, 5}, Case{30, 2.5f}, Case{-30, 2.5f}, Case{330, 2.5f}, Case{60, 0}, Case{-60, 0},
                   Case{300, 0}, Case{90, 2.5f}, Case{12, 4}, Case{36, 2}})
        EXPECT_FLOAT_EQ(CounterArrow::Multiplier(c.z, 36, 3, 5), c.multiplier) << c.z;
    // With 0 as the third argument there is no step to divide by, so the angle has no say.
    EXPECT_FLOAT_EQ(CounterArrow::Multiplier(20, 36, 0, 5), 5) << "a scale without parts pays the top";
}

TEST_F(Offers, TheNeedleShowsItsCoinsLiveAndTheClaimFreezesThemForTheVideo) {
    Preset("EnableChest", 1);
    // Chooses the offer with the needle, video slot 1, in place of the standard one in slot 5.
    Preset("isplayableRV", 1);
    Start("test");
    ReachPlay();
    PinataManager::instance->totalcoins = 25;
    Win();
    CloseRateUs();
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().offers.AdButton[1]); }, 1500));
    EXPECT_FALSE(Shown(UI().offers.AdButton[5])) << "the playable variant only";
    eng::SceneObject* needle = UI().offers.arrowCoin;
    auto* arrow = needle->GetComponent<CounterArrow>();
    // Found by position: child 3 of the button's child 1. Reordering those children in the scene
    // breaks this lookup.
    eng::Text* coins = eng::ChildAt(eng::ChildAt(UI().offers.AdButton[1], 1), 3)->GetComponent<eng::Text>();
    // Held at 30 degrees: 2.5 times 25 coins.
    needle->GetComponent<eng::Animator>()->SetEnabled(false);
    needle->transform.SetLocalEulerAngles({0, 0, 30});
    Frames(2);
    // 2.5 times 25 is 62.5; the fraction is dropped.
    EXPECT_EQ(arrow->multipliedCoins, 62);
    EXPECT_EQ(TextOf(coins), "62");
    needle->transform.SetLocalEulerAngles({0, 0, 0});
    Frames(2);
    EXPECT_EQ(TextOf(coins), "125") << "upright: five times";
    // The claim stops the needle; its coins go to the pinata; the video follows the lead-in.
    ASSERT_TRUE(Press("Canvas/chestScreen/Card/ChestBonus/Playable/Watch")) << lastPress;
    EXPECT_FALSE(arrow->startCounter);
    EXPECT_EQ(PinataManager::instance->multipliedCoins, 125);
    // The needle is turned again on purpose: had the claim not stopped the counting, the text
    // would fall back to 62.
    needle->transform.SetLocalEulerAngles({0, 0, 30});
    Frames(2);
    EXPECT_EQ(TextOf(coins), "125") << "frozen";
    // With the next wait this brackets the lead-in: no video after about 1.2 s, a video by about
    // 1.4 s.
    Seconds(1.2);
    EXPECT_STREQ(TestAdServices::current()->showing(), "");
    Seconds(0.2);
    EXPECT_STREQ(TestAdServices::current()->showing(), "video");
    Frames(10);
    EXPECT_FALSE(Shown(UI().offers.NoThanks[1])) << "the lead-in keeps the decline control away";
    EndVideo(Outcome::Watched);
    GameManager* before = GameManager::Instance;
    int paid = Stored("Coins");
    // Upright pays 5 times 25, which is 125, less the 25 that belong to the pinata itself, so 100
    // is stored.
    EXPECT_EQ(paid, 125 - 25) << "the pinata's own coins were paid at the break";
    ASSERT_TRUE(Reloaded(before));
}

TEST_F(Offers, AChestScreenThatIsLeavingTakesNoPressAndMovesOnOnce) {
    // Leaving the bonus video early starts the move-on; the shop over the chest screen, opened
    // and closed in the transition's half second, must not move on a second time (with the
    // mystery offer due, a second move-on would show and consume it over the reload).
    Preset("EnableChest", 1);
    Preset("mysteryCount", 8);
    Start("test");
    ReachPlay();
    Win();
    CloseRateUs();
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().offers.AdButton[5]); }, 1500));
    ASSERT_TRUE(Press("Canvas/chestScreen/Card/ChestBonus/Watch")) << lastPress;
    EndVideo(Outcome::LeftEarly);
    EXPECT_TRUE(UI().movedOn()) << "the early leave is the scene's move-on";
    EXPECT_FALSE(Press("Canvas/chestScreen/Card/Shop")) << "a screen that is going takes no press";
    EXPECT_FALSE(Shown(ShopManager::instance->ShopScreen));
    // Called directly, because the screen has just refused the press that would have opened the
    // shop.
    ShopManager::instance->OpenCloseShop(true);
    GameManager* before = GameManager::Instance;
    ShopManager::instance->OpenCloseShop(false);
    // A further move-on asked for outright; it must be ignored just like the one that closing the
    // shop could cause.
    UI().NextLevel();
    EXPECT_FALSE(Shown(UI().levelEnd.mysteryLevelScreen));
    // Still 8, so the mystery offer is neither shown nor used up and remains due.
    EXPECT_EQ(Stored("mysteryCount"), 8);
    EXPECT_EQ(Stored("mystertLevelCount"), 0);
    EXPECT_TRUE(Sent("rvImpression", "mysteryLevelReward").empty());
    ASSERT_TRUE(Reloaded(before));
    EXPECT_FALSE(Levels().mystryLevel);
}

// ---- The floating knife --------------------------------------------------------------------------

TEST(BonusKnife, FloatsByTheCamerasFieldOfView) {
    EXPECT_FLOAT_EQ(BonusKnife::HeightFor(36, 36, 33), 9.32f);
    EXPECT_FLOAT_EQ(BonusKnife::HeightFor(33, 36, 33), 9.0f);
    // Not on the line through the other two, 9.0 at 33 and 9.32 at 36, which would give 9.96 at
    // 42.
    EXPECT_FLOAT_EQ(BonusKnife::HeightFor(42, 36, 33), 10.0f) << "a tall screen";
}

TEST_F(Offers, AFloatingKnifeHiddenByAQuickWinStillReportsItsImpressionOnce) {
    Preset("isfloatingknife", 1);
    Preset("VlevelCount", 5);
    Start("test");
    ReachPlay();
    PressStart();
    // Long enough for the knife to appear but too short for its impression to be due.
    Frames(10);
    ASSERT_TRUE(Shown(Game().bonusKnife));
    ASSERT_TRUE(Sent("rvImpression", "floatingKnifeReward").empty()) << "not due yet";
    Win();
    EXPECT_FALSE(Shown(Game().bonusKnife));
    // Read straight after the win with no frame in between: hiding the knife is what sends the
    // report.
    std::vector<eng::Json> sent = Sent("rvImpression", "floatingKnifeReward");
    ASSERT_EQ(sent.size(), 1u);
    // Runs past the moment at which the impression would normally have gone out, to catch a second
    // one.
    Seconds(1);
    EXPECT_EQ(Sent("rvImpression", "floatingKnifeReward").size(), 1u);
}

TEST_F(Offers, DecliningTheKnifeTrialLeavesNoTrialBehind) {
    Preset("isknifeTeaser", 1);
    Preset("VlevelCount", 2);
    Preset("RV_KnifeCount", 100);  // no knife meter: the win moves straight on
    Start("test");
    ReachPlay();
    PressStart();
    Win();
    ASSERT_TRUE(RunUntil([] { return Shown(UIController::instance->levelEnd.SPKnifeScreen1); }, 1500));
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/SPKnifeScreen1/Card/NoThanks")) << lastPress;
    EXPECT_EQ(Stored("checkSPKnife"), 0);
    ASSERT_TRUE(Reloaded(before));
    EXPECT_FALSE(Levels().spKnife);
    PressStart();
    // Taken again, because the reload above replaced the manager.
    before = GameManager::Instance;
    Win();
    // No trial screen may hold this win up, which would happen if the declined trial were still
    // noted.
    EXPECT_TRUE(Reloaded(before)) << "an ordinary level moves on";
    EXPECT_EQ(Stored("Knife24"), 0);
}

TEST_F(Offers, TheFloatingKnifeIgnoresTapsOverPausingScreensAndAfterTheWin) {
    Preset("isfloatingknife", 1);
    Start("test");
    ReachPlay();
    PressStart();
    // Long enough for the impression, which the quick-win test finds not yet due after 10 frames.
    Seconds(0.6);
    ASSERT_TRUE(Shown(Game().bonusKnife));
    EXPECT_NEAR(Game().bonusKnife->transform.localPosition().y, 9.32f, 1e-4f);
    EXPECT_EQ(Sent("rvImpression", "floatingKnifeReward").size(), 1u);
    auto* knife = Game().bonusKnife->GetComponentInChildren<BonusKnife>();
    // Each screen is closed before the next one opens, so each refusal can be put down to a single
    // screen. Tapped is called directly and answers whether the knife took the tap.
    ShopManager::instance->OpenCloseShop(true);
    EXPECT_FALSE(knife->Tapped());
    ShopManager::instance->OpenCloseShop(false);
    UI().OpenCloseSettingPopUp(true);
    EXPECT_FALSE(knife->Tapped());
    UI().OpenCloseSettingPopUp(false);
    UI().OpenCloseNormalyMission(true);
    EXPECT_FALSE(knife->Tapped());
    UI().OpenCloseNormalyMission(false);
    Win();
    EXPECT_FALSE(knife->Tapped());
    EXPECT_FALSE(Shown(Game().bonusKnife)) << "gone with the win";
    // The refused taps must leave no trace in the reports either.
    EXPECT_TRUE(Sent("rvClicked", "floatingKnifeReward").empty());
}

// ---- Taps and callbacks ----------------------------------------------------------------------------

TEST_F(Offers, ATapWithinThreeSecondsStopsTheOfferSequence) {
    videoFill = false;
    Preset("mysteryCount", 8);
    Preset("isAdNotReady", 1);
    Start("test");
    ReachPlay();
    UI().NextLevel();
    // The handle is kept from before the press, so the scheduler can still be asked about that
    // same sequence afterwards.
    eng::SequenceHandle offer = UI().offers.adSequence;
    ASSERT_TRUE(eng::SequenceScheduler::Current()->IsRunning(offer));
    Seconds(1);
    EXPECT_FALSE(Shown(UI().offers.NoThanks[2]));
    ASSERT_TRUE(Press("Canvas/mysteryLevelScreen/Card/Watch")) << lastPress;
    EXPECT_FALSE(eng::SequenceScheduler::Current()->IsRunning(offer));
    // Checked with no time passed since the press: about 1 s in, the decline control is there
    // early because of the tap and not because of the sequence.
    EXPECT_TRUE(Shown(UI().offers.NoThanks[2])) << "shown by the no-video rule";
    // The veil is looked up as the button's last child, so a child added after it would break this
    // check.
    EXPECT_TRUE(Shown(eng::ChildAt(UI().offers.AdButton[2], UI().offers.AdButton[2]->transform.childCount() - 1)))
        << "the not-ready veil";
}

TEST_F(Offers, TheAnimatedMysteryOfferDeclinesOnItsOwnScreen) {
    videoFill = false;
    Preset("mysteryCount", 8);
    Preset("isAnimatedRVBUtton", 1);
    Start("test");
    ReachPlay();
    UI().NextLevel();
    ASSERT_TRUE(Shown(UI().levelEnd.mysteryLevelScreen2));
    EXPECT_FALSE(Shown(UI().levelEnd.mysteryLevelScreen));
    ASSERT_TRUE(Press("Canvas/mysteryLevelScreen2/Card/Watch")) << lastPress;
    // Slot 7 stands in here for slot 2, which belongs to the plain mystery screen.
    EXPECT_TRUE(Shown(UI().offers.NoThanks[7])) << "the decline control of the screen in use";
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/mysteryLevelScreen2/Card/NoThanks")) << lastPress;
    ASSERT_TRUE(Reloaded(before));
    EXPECT_FALSE(Levels().mystryLevel);
}

// A video's end that comes twice, or after its scene was reloaded, grants at most once and
// touches nothing of the scene that is gone.
TEST_F(Offers, AVideoEndGrantsAtMostOnceAndNotAfterItsSceneIsGone) {
    // A network that keeps the end of each video for the test to deliver.
    struct HeldVideo final : ServicesBackend {
        // The end callbacks in the order the videos were asked for; none runs until the test calls
        // it.
        std::vector<std::function<void(bool)>> held;
        const char* Name() const override { return "held"; }
        bool IsRewardedVideoReady() override { return true; }
        void PlayRewardedVideo(const std::string&, std::function<void(bool)> done) override { held.push_back(done); }
        // Goes on at once, so rewarded videos are the one thing that waits for the test.
        void PlayInterstitial(const std::string&, std::function<void()> next) override { next(); }
        bool HasInternet() override { return true; }
        void PromptRateUs() override {}
        void OpenRateUs() override {}
        bool NeedsPrivacySettings() override { return false; }
        void OpenPrivacySettings() override {}
        void OpenPrivacyPolicy() override {}
        void OpenTermsOfUse() override {}
        bool HandleBack() override { return false; }
    };
    Preset("isTripleCoin", 1);
    Start();
    ReachPlay();
    auto owned = std::make_unique<HeldVideo>();
    // Ownership moves to PublisherServices on the next line, so this plain pointer is how the test
    // still reaches the held callbacks. It is good for as long as that backend stays installed.
    HeldVideo* net = owned.get();
    PublisherServices::SetBackend(std::move(owned));
    PressStart();
    Win();
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().offers.AdButton[6]); }, 1500));
    ASSERT_TRUE(Press("Canvas/EndScreen/Card/TripleCoinOffer/Watch")) << lastPress;
    ASSERT_EQ(net->held.size(), 1u);
    auto done = net->held[0];
    // The same callback is run twice in a row, with no frame in between for the game to move on.
    done(true);
    done(true);
    Frames(5);
    // With no coins collected the win pays 20 and the tripling adds 40. A second grant would make
    // it 100.
    EXPECT_EQ(Stored("Coins"), 60) << "20 at the win and 40 once";
    EXPECT_EQ(Sent("rvWatched", "tripleCoinReward").size(), 1u);
    // The next scene's offer, ended after that scene too was reloaded.
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Reloaded(before));
    PressStart();
    Win();
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().offers.AdButton[6]); }, 1500));
    ASSERT_TRUE(Press("Canvas/EndScreen/Card/TripleCoinOffer/Watch")) << lastPress;
    ASSERT_EQ(net->held.size(), 2u);
    // Replaces the scene while its video is still open, so the end delivered next belongs to a
    // scene that no longer exists.
    Reload();
    net->held[1](true);
    Frames(5);
    // 60 from before plus the 20 paid at the second win. Had the late end been honoured, 40 more
    // would make it 120.
    EXPECT_EQ(Stored("Coins"), 80) << "the second level's reward only";
}

}  // namespace
