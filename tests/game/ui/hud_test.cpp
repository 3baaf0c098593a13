// The HUD and the level end on the real play scene: the controls are pressed with the finger,
// the way a player reaches them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameFixture.h"
#include "game/services/TestAdServices.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;
using State = GameManager::GamePlayState;

namespace {

// Drives the interface of the real play scene and checks what is shown, what is stored and which
// level template loads next. Tests may preset stored values; they start the game, reach play, and
// then press controls by path or call the UI controller directly. Moving on, retrying or choosing
// a level replaces the scene, so a test notes the current GameManager first and waits for another
// one; the stored values are what carries over. The chest rule and the scan of the asset files for
// label orders run without a game.
class Hud : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    // Looks the controller up on each call, so after a reload it gives the new scene's one; a
    // reference kept from before a reload would not.
    UIController& UI() { return *UIController::instance; }
    static bool Shown(eng::SceneObject* o) { return o && o->activeInHierarchy(); }

    // A knife-less level (the shooting of a mystery level) is in play without the menu's start.
    void StartLevel() {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ReachPlay();
        if (Shown(UI().hud.MainMenuScreen)) {
            ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
        }
        ASSERT_EQ(Game().CURRENTGAMEPLAYSTATE(), State::Game);
    }
    void End(State s) { Game().CURRENTGAMEPLAYSTATE(s); }
    // Waits for the scene reload that moving on or retrying starts.
    bool Reloaded(GameManager* before) {
        // The old manager's address is compared and not followed, since its scene may be gone. It
        // must be noted before the reload happens; InPlay then holds the wait until the new scene
        // is in play.
        return RunUntil([&] { return GameManager::Instance != before && InPlay(); });
    }
    std::string CoinText(size_t i = 0) { return TextOf(UI().hud.coins.at(i)); }
};

TEST_F(Hud, TheStartControlLeavesTheMenuAndStartsPlay) {
    Start();
    ReachPlay();
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), State::Menu);
    EXPECT_TRUE(Shown(UI().hud.MainMenuScreen));
    EXPECT_FALSE(Shown(UI().hud.GamePlayScreen));
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), State::Game);
    EXPECT_FALSE(Shown(UI().hud.MainMenuScreen));
    EXPECT_TRUE(Shown(UI().hud.GamePlayScreen));
    EXPECT_EQ(TextOf(UI().hud.level), "Level 1");
    // A first start: sound on, vibration off.
    EXPECT_EQ(Stored("Vibrate"), 1);
    EXPECT_EQ(Stored("isDefault"), 1);
    EXPECT_EQ(Stored("Mute"), 0);
    // The stored flag runs the other way round: Vibrate 1 means off, 0 means on.
    EXPECT_FALSE(eng::Haptics::hapticsEnabled());
}

TEST_F(Hud, AWonLevelPaysItsRewardAndTheNextControlMovesOnWithTheStoredCounters) {
    Preset("Coins", 40);
    Start();
    StartLevel();
    // Copied by value, as the level manager is replaced by the reload before the comparison.
    std::string first = Levels().loadedTemplate();
    End(State::Win);
    // 40 stored and a reward of 20 make 60, before a frame has run.
    EXPECT_EQ(Stored("Coins"), 60) << "paid at once";
    EXPECT_TRUE(Shown(UI().hud.ImageCheer)) << "a band level ends with a cheer";
    const auto& cheers = UI().hud.Cheers;
    EXPECT_NE(std::find(cheers.begin(), cheers.end(), TextOf(UI().hud.cheerText)), cheers.end());
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.EndScreen); }, 400));
    EXPECT_EQ(TextOf(UI().levelEnd.levelRewardText), "+20");
    for (size_t i = 0; i < UI().hud.coins.size(); ++i) EXPECT_EQ(CoinText(i), "60") << "coin counter " << i;

    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/EndScreen/Card/NextButton/Button"));
    EXPECT_TRUE(UI().movedOn());
    EXPECT_FALSE(Press("Canvas/EndScreen/Card/NextButton/Button")) << "the next control goes dead once pressed";
    EXPECT_NE(lastPress.find("does not take presses now"), std::string::npos) << lastPress;
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(Stored("VlevelCount"), 1);
    EXPECT_EQ(Stored("levelOrder"), 1);
    EXPECT_EQ(Stored("mysteryCount"), 1);
    EXPECT_EQ(Stored("ChestCount"), 1);
    EXPECT_NE(Levels().loadedTemplate(), first);
    EXPECT_EQ(Levels().loadedTemplate(), "MiniGames/" + Levels().MiniGameLevels[0])
        << "the second level of a new player";
    EXPECT_EQ(CoinText(), "60") << "the new scene shows the stored total";
    EXPECT_TRUE(Shown(UI().hud.MainMenuScreen));
}

// A press goes where a player's finger would: a covered or hidden control does not take it, and
// the press says why.
TEST_F(Hud, ACoveredOrHiddenControlDoesNotTakeThePress) {
    Start();
    ReachPlay();
    // Kept to read the click count and to press the control while hidden. No reload happens in
    // this test, so the pointer stays good.
    auto* start = engine->world().Find("Canvas/MainMenuScreen/Start")->GetComponent<eng::Button>();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Shown(UI().menus.SettingsScreen));
    EXPECT_FALSE(Press("Canvas/MainMenuScreen/Start")) << "the settings lie over the start control";
    // A blocked press names what lay on top. The text is matched only up to the screen's name, so
    // whichever part of the settings is hit will do.
    EXPECT_NE(lastPress.find("(\"Canvas/SettingsScreen"), std::string::npos) << lastPress;
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), State::Menu);
    EXPECT_EQ(start->clickCount(), 0u);

    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Close"));
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
    ASSERT_FALSE(Shown(UI().hud.MainMenuScreen));
    EXPECT_FALSE(Press("Canvas/MainMenuScreen/Start"));
    EXPECT_NE(lastPress.find("no shown object"), std::string::npos) << lastPress;
    // Qualified because the fixture's own Press hides the free function. This one takes the button
    // itself and so skips the lookup by path, which leaves the shown check to be tested alone.
    twang::PressResult held = twang::Press(*engine, *start);
    EXPECT_FALSE(held.landed) << "a hidden control held by the caller is not pressed either";
    EXPECT_NE(held.why.find("is not shown"), std::string::npos) << held.why;
    EXPECT_EQ(start->clickCount(), 1u);
}

TEST_F(Hud, TheGameOverCardShowsTheKnifeInHand) {
    Preset("Knife2", 1);
    Preset("CurrentKnife", 2);
    Start();
    StartLevel();
    End(State::Lose);
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.GameOverScreen); }, 400));
    // Without an icon the next check could pass by comparing two empty sprites.
    ASSERT_TRUE(ShopManager::instance->Knifes[2].shopIcon);
    EXPECT_EQ(UI().levelEnd.gameOverKnife->sprite, ShopManager::instance->Knifes[2].shopIcon);
    EXPECT_TRUE(UI().levelEnd.gameOverKnife->gameObject->activeInHierarchy());
    EXPECT_FALSE(UI().levelEnd.gameOverBlast->activeSelf()) << "no bomb: no blast over it";
}

// A retry from given stored flags, and the loss flag expected afterwards; all three numbers are 0
// or 1.
struct RetryCase {
    const char* name;
    int mysteryLevel;  // stored "the next scene plays a mystery level"
    int failedBefore;  // stored "the mystery level was lost before"
    int failedAfter;
};

class Retry : public Hud, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(Retry, ALostLevelsRetryControlPlaysItAgain) {
    const RetryCase& c = GetParam();
    Preset("MysteryLevel", c.mysteryLevel);
    Preset("mlFailed", c.failedBefore);
    Start();
    StartLevel();
    std::string played = Levels().loadedTemplate();
    End(State::Lose);
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.GameOverScreen); }, 400));
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/GameOverScreen/Retry"));
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(Levels().loadedTemplate(), played);
    EXPECT_EQ(StoredText("levelStartType"), "retry");
    EXPECT_EQ(Stored("VlevelCount"), 0);
    EXPECT_EQ(Stored("mlFailed"), c.failedAfter);
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), c.mysteryLevel ? State::Game : State::Menu)
        << "the menu waits for a start; the shooting level starts by itself";
}

// A first loss of a mystery level turns the flag from 0 to 1 and a later one leaves it at 1;
// losing an ordinary level does not touch it.
INSTANTIATE_TEST_SUITE_P(Levels, Retry,
                         ::testing::Values(RetryCase{"Ordinary", 0, 0, 0}, RetryCase{"MysteryFirstLoss", 1, 0, 1},
                                           RetryCase{"MysteryLaterLoss", 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    int stored;
    int added;
    std::vector<std::string> shown;  // the counter's values, one entry per change, frame by frame
};

class CoinCounter : public Hud, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CoinCounter, StoresAtOnceAndCountsUpByTenAFrameToTheExactTotal) {
    const CountCase& c = GetParam();
    Preset("Coins", c.stored);
    Start();
    ReachPlay();
    Frames(2);
    EXPECT_EQ(CoinText(), std::to_string(c.stored));
    UI().StartSequence(UI().UpdateCoins(c.added));
    EXPECT_EQ(Stored("Coins"), c.stored + c.added);
    // Read before any frame has run, and the first value expected is already one step on: 100
    // stored and 25 added start the list at 110. The sequence therefore takes its first step
    // inside StartSequence.
    std::vector<std::string> seen{CoinText()};
    // Eight frames are more than the longest case needs, so a counter that went on past its total
    // would be seen.
    for (int i = 0; i < 8; ++i) {
        engine->Frame();
        if (CoinText() != seen.back()) seen.push_back(CoinText());
    }
    EXPECT_EQ(seen, c.shown);
    for (size_t i = 1; i < UI().hud.coins.size(); ++i) EXPECT_EQ(CoinText(i), CoinText()) << "every copy";
}

// Steps of 10 can pass the total and are then set right: 100 + 25 runs 110, 120, 130 and ends at
// 125. 0 + 20 lands on its total exactly, and adding 0 never moves the counter.
INSTANTIATE_TEST_SUITE_P(Amounts, CoinCounter,
                         ::testing::Values(CountCase{100, 25, {"110", "120", "130", "125"}},
                                           CountCase{0, 20, {"10", "20"}}, CountCase{100, 0, {"100"}}),
                         [](const auto& i) {
                             return "Add" + std::to_string(i.param.added) + "To" + std::to_string(i.param.stored);
                         });

TEST_F(Hud, DecreasingCoinsShowsTheNewTotalAtOnce) {
    Preset("Coins", 300);
    Start();
    ReachPlay();
    // No sequence here: 300 - 120 = 180 is both stored and shown before the next frame.
    UI().DecreaseCoins(120);
    EXPECT_EQ(Stored("Coins"), 180);
    EXPECT_EQ(CoinText(), "180");
}

// ---- Level end ----------------------------------------------------------------------------------

TEST_F(Hud, MovingOnHappensOncePerScene) {
    Start();
    ReachPlay();
    UI().NextLevel();
    UI().NextLevel();
    UI().NextButton();
    EXPECT_EQ(Stored("mysteryCount"), 1);
    // Still the old manager: NextLevel only schedules the reload, so noting it after the calls is
    // early enough.
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Reloaded(before));
    EXPECT_FALSE(UI().movedOn()) << "a fresh scene may move on again";
}

TEST_F(Hud, WithTheTripleCoinOfferOnTheNextControlLeavesTheMoveOnToTheOffer) {
    // With the offer stored as on, the press must leave movedOn clear; once set, it would block
    // the move-on that follows the offer.
    Preset("isTripleCoin", 1);
    Start();
    ReachPlay();
    UI().NextButton();
    EXPECT_FALSE(UI().movedOn());
}

struct MysteryCase {
    int offersShown;
    int callsUntilOffer;
};

class MysteryOffer : public Hud, public ::testing::WithParamInterface<MysteryCase> {};

TEST_P(MysteryOffer, ComesEveryPeriodAndThePeriodGrowsWithTheOffersShown) {
    Preset("mystertLevelCount", GetParam().offersShown);
    Start();
    ReachPlay();
    int calls = 0;
    // The cap of 20 ends the loop if the offer never comes; the count check then fails instead of
    // the test hanging.
    while (!Shown(UI().levelEnd.mysteryLevelScreen) && calls < 20) {
        UI().CheckMysterLevel();
        ++calls;
    }
    EXPECT_EQ(calls, GetParam().callsUntilOffer);
    // The offer starts the period's count again and adds itself to the offers shown.
    EXPECT_EQ(Stored("mysteryCount"), 0);
    EXPECT_EQ(Stored("mystertLevelCount"), GetParam().offersShown + 1);
}

// The period is 9 calls at first and 10 and 11 after one and two offers. After ten offers it is
// still 11, and after eleven it is 12, so it does not grow by one with every offer.
INSTANTIATE_TEST_SUITE_P(Periods, MysteryOffer,
                         ::testing::Values(MysteryCase{0, 9}, MysteryCase{1, 10}, MysteryCase{2, 11},
                                           MysteryCase{10, 11}, MysteryCase{11, 12}),
                         [](const auto& i) { return "AfterOffers" + std::to_string(i.param.offersShown); });

TEST_F(Hud, DecliningTheMysteryOfferMovesOnToAnOrdinaryLevel) {
    // With no offer shown yet the period is 9, so a stored 8 makes the next move-on the ninth and
    // brings the offer.
    Preset("mysteryCount", 8);
    Start();
    ReachPlay();
    UI().NextLevel();
    ASSERT_TRUE(Shown(UI().levelEnd.mysteryLevelScreen));
    Seconds(3);  // the decline control follows the video control
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/mysteryLevelScreen/Card/NoThanks"));
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(Stored("MysteryLevel"), 0);
    EXPECT_FALSE(Levels().mystryLevel);
    // rfind from position 0 matches only at the start, so this asks for the prefix.
    EXPECT_EQ(Levels().loadedTemplate().rfind("Levels/", 0), 0u) << Levels().loadedTemplate();
}

TEST_F(Hud, AfterAMysteryLevelTheMoveOnSkipsTheOfferCount) {
    Preset("MysteryLevel", 1);
    Start();
    ReachPlay();
    ASSERT_TRUE(Levels().mystryLevel);
    UI().NextLevel();
    EXPECT_FALSE(Levels().mystryLevel);
    // An ordinary move-on would have raised this to 1.
    EXPECT_EQ(Stored("mysteryCount"), 0);
}

// The inputs of the chest rule and the number of wins after which it must report the chest level
// as due.
struct ChestCase {
    int morePinata;
    int chestLevelsPlayed;
    int winsUntilChest;
};

class ChestCount : public ::testing::TestWithParam<ChestCase> {};

// The rule the level result stores by: each won ordinary level counts, and the count starts again
// when the chest level comes due.
TEST_P(ChestCount, EnablesTheChestLevelAfterThePeriod) {
    const ChestCase& c = GetParam();
    UIController::ChestCount count;
    int wins = 0;
    while (!count.due && wins < 20) {
        // The rule is a static function: the running count goes in and comes back in its result,
        // so the loop plays the part of the stored value.
        count = UIController::CheckBonusLevel(count.count, c.morePinata, c.chestLevelsPlayed);
        ++wins;
    }
    EXPECT_EQ(wins, c.winsUntilChest);
    EXPECT_EQ(count.count, 0);
}

// The standard period is 2, 3, 5 and 10 wins after 0, 1, 2 and 3 chest levels. The other setting
// also begins at 2 but is only 3 after four.
INSTANTIATE_TEST_SUITE_P(Periods, ChestCount,
                         ::testing::Values(ChestCase{0, 0, 2}, ChestCase{0, 1, 3}, ChestCase{0, 2, 5},
                                           ChestCase{0, 3, 10}, ChestCase{1, 0, 2}, ChestCase{1, 4, 3}),
                         [](const auto& i) {
                             return std::string(i.param.morePinata ? "MorePinata" : "Standard") + "AfterChests" +
                                    std::to_string(i.param.chestLevelsPlayed);
                         });

TEST_F(Hud, SkippingAMysteryLevelWrapsPastTheLastTemplate) {
    Preset("MysteryLevel", 1);
    Start();
    ReachPlay();
    int last = static_cast<int>(Levels().MysteryLevelTemplates.size()) - 1;
    // Written after play is reached, so that the skip meets the last index: last + 1 is past the
    // list and goes back to 0.
    engine->prefs().SetInt("currentMysteryLevel", last);
    engine->prefs().SetInt("mlFailed", 1);
    UI().SkipML();
    EXPECT_EQ(Stored("currentMysteryLevel"), 0);
    EXPECT_EQ(Stored("MysteryLevel"), 0);
    EXPECT_EQ(Stored("mlFailed"), 0);
    EXPECT_TRUE(UI().movedOn());
}

}  // namespace

// ---- Settings and pausing screens ---------------------------------------------------------------

TEST_F(Hud, TheSettingsScreenHoldsPlayAndItsSwitchesStoreSoundAndVibration) {
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    EXPECT_TRUE(Shown(UI().menus.SettingsScreen));
    EXPECT_EQ(eng::Time::timeScale, 0.0f);
    EXPECT_TRUE(Shown(UI().menus.privacyPolicy) && Shown(UI().menus.termOfUse))
        << "the offline services need no privacy settings";
    EXPECT_FALSE(Shown(UI().menus.privacySettings));
    EXPECT_EQ(UI().menus.vibrateImage->sprite, UI().menus.VibrateOff) << "a first start has vibration off";
    EXPECT_EQ(UI().menus.soundImage->sprite, UI().menus.SoundOn);

    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Sound/Switch"));
    EXPECT_EQ(Stored("Mute"), 1);
    EXPECT_EQ(eng::AudioListener::volume, 0.0f);
    EXPECT_EQ(UI().menus.soundImage->sprite, UI().menus.SoundOff);
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Vibration/Switch"));
    EXPECT_EQ(Stored("Vibrate"), 0);
    EXPECT_TRUE(eng::Haptics::hapticsEnabled());
    EXPECT_EQ(UI().menus.vibrateImage->sprite, UI().menus.VibrateOn);

    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Done"));
    EXPECT_FALSE(Shown(UI().menus.SettingsScreen));
    EXPECT_EQ(eng::Time::timeScale, 1.0f);

    // The stored choices hold in the next scene.
    Reload();
    EXPECT_EQ(eng::AudioListener::volume, 0.0f);
    EXPECT_TRUE(eng::Haptics::hapticsEnabled());
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    // The new scene starts from the stored mute, so this one press turns the sound on.
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Sound/Switch"));
    EXPECT_EQ(eng::AudioListener::volume, 1.0f);
}

TEST_F(Hud, AScreenMissingFromTheLayoutDoesNotStopGameTime) {
    Start();
    ReachPlay();
    UI().OpenCloseMission(true);  // no missions are open and the layout has no mission screen
    // A pause without a screen would have no close control to end it, so the scale has to stay at
    // 1.
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
}

TEST_F(Hud, APauseRequestHoldsGameTimeAndSoundUntilItEnds) {
    // An advert ending gives back the player's own sound setting.
    for (int muted : {0, 1}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        Start();
        ReachPlay();
        // Set before the pause, because the end of the pause takes the volume from this setting: 0
        // when muted, 1 when not.
        LevelManager::MUTE = muted;
        PublisherServices::PauseRequested.Raise(true);
        EXPECT_EQ(eng::Time::timeScale, 0.0f);
        EXPECT_EQ(eng::AudioListener::volume, 0.0f);
        PublisherServices::PauseRequested.Raise(false);
        EXPECT_EQ(eng::Time::timeScale, 1.0f);
        EXPECT_EQ(eng::AudioListener::volume, muted ? 0.0f : 1.0f);
    }
}

TEST_F(Hud, TheMessageToastClosesAfterASecondOfRealTime) {
    Start();
    ReachPlay();
    // With game time stopped, only a real-time wait can close the toast.
    eng::Time::timeScale = 0;
    UI().StartSequence(UI().MessagePopUP("NO ADS AVAILABLE"));
    EXPECT_TRUE(Shown(UI().hud.messagePopUp));
    EXPECT_EQ(TextOf(UI().hud.messagePopUp->transform.GetChild(0)->gameObject()->GetComponent<eng::Text>()),
              "NO ADS AVAILABLE");
    // At 90 frames a second, 85 frames are 0.94 s and ten more make 1.06 s, so the two checks lie
    // on either side of one second.
    Frames(85);
    EXPECT_TRUE(Shown(UI().hud.messagePopUp));
    Frames(10);
    EXPECT_FALSE(Shown(UI().hud.messagePopUp));
    // The scale is shared by the whole process, so it is put back for the tests that follow.
    eng::Time::timeScale = 1;
}

// ---- Menus: level select, shop badges, gifts ----------------------------------------------------

struct MiniGameSelectCase {
    int morePinata;
    int chestLevels;
    int totalLevelCount;  // the count at which the level sequence serves the chosen mini-game
};

class MiniGameSelect : public Hud, public ::testing::WithParamInterface<MiniGameSelectCase> {};

TEST_P(MiniGameSelect, LoadsTheChosenMiniGameNext) {
    const MiniGameSelectCase& c = GetParam();
    Preset("isMorePinata", c.morePinata);
    Preset("VchestLevelCount", c.chestLevels);
    Start();
    ReachPlay();
    GameManager* before = GameManager::Instance;
    // The argument counts from 1 and the stored count from 0: 2 stores 1 and loads
    // MiniGameLevels[1].
    UI().LoadMiniGame(2);
    EXPECT_EQ(Stored("VMiniGameCount"), 1);
    EXPECT_EQ(Stored("VTotalLevel"), c.totalLevelCount);
    EXPECT_EQ(Stored("EnableChest"), 0);
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(Levels().loadedTemplate(), "MiniGames/" + Levels().MiniGameLevels[1]);
}

// The count needed steps from 1 to 2 as more chest levels were played: between 4 and 6 in the
// standard setting, between 7 and 8 in the other.
INSTANTIATE_TEST_SUITE_P(Thresholds, MiniGameSelect,
                         ::testing::Values(MiniGameSelectCase{0, 4, 1}, MiniGameSelectCase{0, 6, 2},
                                           MiniGameSelectCase{1, 7, 1}, MiniGameSelectCase{1, 8, 2}),
                         [](const auto& i) {
                             return std::string(i.param.morePinata ? "MorePinata" : "Standard") + "AfterChests" +
                                    std::to_string(i.param.chestLevels);
                         });

TEST_F(Hud, ShopBadgesCountTheKnivesTheCoinsBuyInListOrder) {
    Preset("Coins", 300);
    Start();
    ReachPlay();
    ShopManager* shop = ShopManager::instance;
    ASSERT_NE(shop, nullptr);
    ASSERT_GE(shop->Knifes.size(), 4u);
    // Cleared first, so that only the prices set next count; the result of 2 also shows that a
    // price of 0 is not counted.
    for (KnifeSlot& k : shop->Knifes) k.coins = 0;
    // 300 pays 100 and leaves 200, too little for 250 but enough for 150, which leaves 50. Taking
    // 250 first would allow only one.
    int prices[] = {0, 100, 250, 150};
    for (int i = 0; i < 4; ++i) shop->Knifes[static_cast<size_t>(i)].coins = prices[i];
    // A badge as the shop button carries it: a count text at child 0.
    eng::SceneObject* badge = engine->world().Create("Badge");
    eng::SceneObject* count = engine->world().Create("Count");
    count->transform.SetParent(&badge->transform);
    count->AddComponent<eng::Text>();
    UI().hud.shopNotification = {badge};

    UI().EnableNotification();
    EXPECT_EQ(UI().CalculateKnifeCount(), 2) << "100 and 150 fit; 250 no longer does after 100";
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(TextOf(count->GetComponent<eng::Text>()), "2");

    // Only knives paid with coins light the badge, though the count looks at prices only.
    for (KnifeSlot& k : shop->Knifes)
        if (k.coins != 0) k.currencyType = CurrencyType::RewardedVideo;
    UI().EnableNotification();
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(UI().CalculateKnifeCount(), 2);
}

TEST_F(Hud, CollectingTheLastGiftKnifeClosesTheMissions) {
    Preset("isMission", 1);
    Preset("isDailyMission", 1);
    Preset("VlevelCount", 5);
    Start();
    ReachPlay();
    ShopManager* shop = ShopManager::instance;
    ASSERT_NE(shop, nullptr);
    int gifts = static_cast<int>(shop->GiftKnives.size());
    // One short of the full list, so a single collection reaches the end.
    engine->prefs().SetInt("giftCount", gifts - 1);
    UI().CollectGift();
    EXPECT_EQ(Stored("giftCount"), gifts);
    EXPECT_EQ(Stored("isMission"), 0);
    EXPECT_EQ(Stored("isDailyMission"), 0);
}

struct ReloadCase {
    const char* name;
    int enableChest;   // the scene plays a chest level
    bool advertFirst;  // the reload waits for the "post-level" interstitial
};

class MoveOn : public Hud, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(MoveOn, ReloadsHalfASecondAfterTheMoveOnAndAfterAChestLevelThroughAnInterstitial) {
    Preset("EnableChest", GetParam().enableChest);
    // The simulated adverts are used in both cases, so the ordinary level shows that it does not
    // wait for an advert although one is ready.
    Start("test");
    ReachPlay();
    Seconds(2.5);  // the test network has an interstitial ready by now
    GameManager* before = GameManager::Instance;
    UI().NextLevel();
    // 0.45 s and then 0.1 s more bracket the half second at 0.55 s.
    Seconds(0.45);
    EXPECT_EQ(GameManager::Instance, before) << "not before half a second";
    // The lookup finds shown objects only, so a result other than null already says that the veil
    // is up.
    eng::SceneObject* veil = engine->world().Find("Transition/Veil");
    ASSERT_NE(veil, nullptr) << "the transition veil is shown while the scene fades out";
    EXPECT_GT(veil->GetComponent<eng::Image>()->color.a, 0.9f);
    Seconds(0.1);
    if (GetParam().advertFirst) {
        ASSERT_NE(TestAdServices::current(), nullptr);
        EXPECT_EQ(std::string(TestAdServices::current()->showing()), "interstitial");
        Frames(30);
        EXPECT_EQ(GameManager::Instance, before) << "the reload waits for the advert";
        // The back key closes the advert, whose end releases the reload.
        EXPECT_TRUE(PublisherServices::HandleBack());
    }
    ASSERT_TRUE(Reloaded(before));
}

INSTANTIATE_TEST_SUITE_P(Levels, MoveOn,
                         ::testing::Values(ReloadCase{"Ordinary", 0, false}, ReloadCase{"Chest", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, ResettingFromTheSettingsWipesTheProgressAndStartsAFreshRunningScene) {
    Preset("Coins", 500);
    Preset("VlevelCount", 7);
    Preset("VLevel", 4);
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    // Makes sure the pause is really on; otherwise the check of the new scene's time would prove
    // nothing.
    ASSERT_EQ(eng::Time::timeScale, 0.0f);
    GameManager* before = GameManager::Instance;
    UI().Reset();
    ASSERT_TRUE(Reloaded(before)) << "the new scene must not inherit the settings' pause";
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_EQ(Stored("Coins"), 0);
    EXPECT_EQ(Stored("VlevelCount"), 0);
    EXPECT_EQ(Stored("isfloatingknife"), 1);
    EXPECT_EQ(Levels().loadedTemplate(), "Levels/" + Levels().LevelTemplates[0]);
    EXPECT_EQ(CoinText(), "0");
}

struct SelectCase {
    const char* name;
    const char* control;  // under Canvas/LevelScreen/Card
    const char* folder;
    // Counts from 0, while the control names count from 1: Level5 is index 4.
    int index;          // in that folder's list
    const char* label;  // what the level's label names
};

class LevelSelect : public Hud, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(LevelSelect, TheChosenTemplateIsPlayedNext) {
    const SelectCase& c = GetParam();
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Levels"));
    EXPECT_TRUE(Shown(UI().menus.LevelScreen));
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press(std::string("Canvas/LevelScreen/Card/") + c.control));
    ASSERT_TRUE(Reloaded(before));
    LevelManager& l = Levels();
    std::string folder = c.folder;
    // Each folder has its own list, and a pinata entry is a record whose Level field holds the
    // name. at() throws on a wrong index instead of reading past the list.
    std::string name = folder == "Levels"      ? l.LevelTemplates.at(c.index)
                       : folder == "MiniGames" ? l.MiniGameLevels.at(c.index)
                       : folder == "Piniata"   ? l.PinataLevel.at(c.index).Level
                                               : l.MysteryLevelTemplates.at(c.index);
    EXPECT_EQ(l.loadedTemplate(), folder + "/" + name);
    EXPECT_EQ(TextOf(UI().hud.level), c.label);
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    // A jump wins nothing: what the numbered levels won unlock (knives) stays where it was.
    EXPECT_EQ(Stored("levelOrder"), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, LevelSelect,
                         ::testing::Values(SelectCase{"Level5", "Level5", "Levels", 4, "Level 5"},
                                           SelectCase{"Level16", "Level16", "Levels", 15, "Level 16"},
                                           SelectCase{"MiniGame2", "MiniGame2", "MiniGames", 1, "Special Level"},
                                           SelectCase{"Chest2", "Chest2", "Piniata", 1, "Bonus Level"},
                                           SelectCase{"Mystery", "Mystery1", "Mystery", 0, "Mystery Level"}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a jump the numbering goes on from the level chosen, whatever was won before it, and a
// jump back to the first level numbers from 1 again.
TEST_F(Hud, TheLevelsAfterAJumpCountOnFromTheLevelChosen) {
    Preset("levelOrder", 6);
    Preset("VlevelCount", 6);
    Start();
    ReachPlay();
    EXPECT_EQ(TextOf(UI().hud.level), "Level 7");
    GameManager* before = GameManager::Instance;
    UI().LoadLevel(16);
    ASSERT_TRUE(Reloaded(before));
    EXPECT_EQ(TextOf(UI().hud.level), "Level 16");
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
    End(State::Win);
    // The win adds one to the 6 stored before; the jump to 16 does not enter this count.
    EXPECT_EQ(Stored("levelOrder"), 7);
    before = GameManager::Instance;
    UI().NextLevel();
    ASSERT_TRUE(Reloaded(before));
    // A mini-game or a chest level may come first; the next numbered level goes on from 16.
    while (Levels().loadedTemplate().rfind("Levels/", 0) != 0) {
        // A level that starts by itself shows no menu, so there is nothing to press then.
        if (Shown(UI().hud.MainMenuScreen)) {
            ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
        }
        End(State::Win);
        before = GameManager::Instance;
        UI().NextLevel();
        ASSERT_TRUE(Reloaded(before));
    }
    // The jump to 16 with 6 levels won set the number 10 ahead of the stored count, so 7 won gives
    // Level 17.
    EXPECT_EQ(TextOf(UI().hud.level), "Level " + std::to_string(Stored("levelOrder") + 10));
    before = GameManager::Instance;
    UI().LoadLevel(1);
    ASSERT_TRUE(Reloaded(before));
    // Nothing of the earlier offset of 10 may remain here.
    EXPECT_EQ(TextOf(UI().hud.level), "Level 1");
}

TEST_F(Hud, ClosingTheLevelSelectGoesBackToTheSettings) {
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Levels"));
    ASSERT_TRUE(Press("Canvas/LevelScreen/Card/Close"));
    EXPECT_FALSE(Shown(UI().menus.LevelScreen));
    EXPECT_TRUE(Shown(UI().menus.SettingsScreen));
}

// A toast says why a press did nothing, so it shows over whatever screen the press was on: with
// every screen of the play scene open at once (the offers, the shop, the quit question ...), both
// toasts draw over all of them.
TEST_F(Hud, ToastsDrawOverEveryScreen) {
    Start();
    ReachPlay();
    eng::SceneObject* canvas = engine->world().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const std::vector<eng::SceneObject*> toasts = {UI().hud.messagePopUp, ShopManager::instance->noCoins};
    // Hidden screens have no part in the draw order, so all are switched on before it is built.
    for (eng::Transform* screen : canvas->transform.children()) screen->gameObject()->SetActive(true);
    for (eng::SceneObject* t : toasts) {
        ASSERT_NE(t, nullptr);
        t->SetActive(true);
    }
    eng::UiTree& tree = eng::UiTree::Shared();
    // Built by hand, since no frame runs after the screens were switched on. The items are in
    // drawing order: a later one covers an earlier one.
    tree.Build();
    auto inToast = [&](const eng::Graphic* g) {
        return std::any_of(toasts.begin(), toasts.end(),
                           [&](eng::SceneObject* t) { return g->transform->IsChildOf(&t->transform); });
    };
    // firstToast starts past the end as a mark for none found, which the ASSERT_LT below turns
    // into a failure.
    size_t firstToast = tree.items().size(), lastScreen = 0, screens = 0;
    for (size_t i = 0; i < tree.items().size(); ++i) {
        const eng::Graphic* g = tree.items()[i].graphic;
        // Asked first, because a toast may itself lie under the canvas and must not count as a
        // screen.
        if (inToast(g)) {
            firstToast = std::min(firstToast, i);
        } else if (g->transform->IsChildOf(&canvas->transform)) {
            lastScreen = i;
            ++screens;
        }
    }
    ASSERT_GT(screens, 100u);
    ASSERT_LT(firstToast, tree.items().size());
    EXPECT_GT(firstToast, lastScreen) << tree.items()[lastScreen].graphic->gameObject->name << " draws over a toast";
}

// A label that stands in the 3D scene (a bucket's score, a "+50" over a hit, the pinata's "TAP!"
// and coins) belongs to the scene,
// not to the interface: every one of them draws below the play scene's screens, so none shows
// through a control or undimmed under the quit question.
TEST(WorldLabels, DrawBelowEveryScreen) {
    namespace fs = std::filesystem;
    int screensOrder = 0, labels = 0;
    for (auto& o : game_test::ReadJson(game_test::RealAssets() / "scenes/Gameplay.json")["objects"])
        if (o.value("name", "") == "Canvas")
            for (auto& c : o["components"])
                if (c.value("type", "") == "Canvas") screensOrder = c.value("sortingOrder", 0);
    // A std::function, because the lambda has to call itself by name. underLabel goes down by
    // value, so a label marks its own descendants and not its siblings.
    std::function<void(const eng::Json&, const std::string&, bool)> walk =
        [&](const eng::Json& n, const std::string& file, bool underLabel) {
            if (!n.is_object()) return;
            bool label = underLabel;
            // All components are looked at before the second loop, so a Canvas listed ahead of the
            // label component is still counted.
            for (auto& c : n.value("components", eng::Json::array()))
                if (c.value("type", "") == "WorldText" || c.value("type", "") == "PinataLabel") label = true;
            for (auto& c : n.value("components", eng::Json::array()))
                if (label && c.value("type", "") == "Canvas") {
                    ++labels;
                    EXPECT_LT(c.value("sortingOrder", 0), screensOrder) << file << ": " << n.value("name", "");
                }
            for (auto& child : n.value("children", eng::Json::array())) walk(child, file, label);
        };
    for (auto& e : fs::recursive_directory_iterator(game_test::RealAssets())) {
        if (e.path().extension() != ".json" || e.path().parent_path().filename() == "locale") continue;
        eng::Json t = game_test::ReadJson(e.path());
        // A file with a root entry is walked from there and another from its top; a file that is
        // not an object is passed over.
        if (t.is_object()) walk(t.contains("root") ? t["root"] : t, e.path().filename().string(), false);
    }
    // Without this the test would pass when no label canvas was met at all.
    EXPECT_GT(labels, 0) << "the scene labels were not found";
}
