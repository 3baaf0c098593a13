// The back key on the real play scene: what it closes, when it asks to quit, when it moves on
// from a won level, and that the publisher's screens hear it first. The key goes in as the
// platform sends it (the input queue), so the frame order is the program's.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/GameFixture.h"
#include "game/services/DebugButton.h"
#include "game/services/TestAdOverlay.h"
#include "game/services/TestAdServices.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;
using State = GameManager::GamePlayState;

namespace {

bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

class BackKey : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    UIController& UI() { return *UIController::instance; }
    // The key goes down between two frames; the next frame hears it.
    void Back() {
        eng::Input::PushBack();
        Frames(1);
    }
    void Win() {
        Game().CURRENTGAMEPLAYSTATE(State::Game);
        Game().CURRENTGAMEPLAYSTATE(State::Win);
    }
    bool WaitShown(eng::SceneObject* o) {
        return RunUntil([&] { return Shown(o); }, 900);
    }
    bool Reloads(GameManager* scene) {
        return RunUntil([&] { return GameManager::Instance != scene && InPlay(); });
    }
};

// ---- In the menu and in play: the top-most screen closes, else the game asks to quit ----------

struct ScreenCase {
    const char* name;
    bool inPlay;                                             // the start control pressed first
    std::function<void(UIController&)> open;                 // the screens open when the key comes
    std::function<eng::SceneObject*(UIController&)> closes;  // what the key closes; null: asks to quit
    std::function<eng::SceneObject*(UIController&)> stays;   // a screen beneath that stays; may be null
    float timeScaleAfter;
    // A screen the closing one stood in for: hidden while it shows, back after the key; may be null.
    std::function<eng::SceneObject*(UIController&)> returns;
};

eng::SceneObject* ShopScreen(UIController&) { return ShopManager::instance->ShopScreen; }
eng::SceneObject* Settings(UIController& ui) { return ui.menus.SettingsScreen; }
eng::SceneObject* DebugScreen(UIController&) { return DebugButton::instance->debugScreen; }

const ScreenCase kScreenCases[] = {
    {"PlayWithNothingOpenAsksToQuit", true, [](UIController&) {}, nullptr, nullptr, 0.0f, nullptr},
    {"MenuWithNothingOpenAsksToQuit", false, [](UIController&) {}, nullptr, nullptr, 0.0f, nullptr},
    {"TheQuitScreenCloses", true, [](UIController& ui) { ui.OpenCloseQuitScreen(true); },
     [](UIController& ui) { return ui.menus.quitScreen; }, nullptr, 1.0f, nullptr},
    {"TheShopClosesAndTheSettingsStay", false,
     [](UIController& ui) {
         ui.OpenCloseSettingPopUp(true);
         ShopManager::instance->OpenCloseShop(true);
     },
     // The settings still stand: play stays held until they close too.
     ShopScreen, Settings, 0.0f, nullptr},
    {"TheSettingsClose", false, [](UIController& ui) { ui.OpenCloseSettingPopUp(true); }, Settings, nullptr, 1.0f,
     nullptr},
    {"TheLevelSelectClosesBackToTheSettings", false,
     [](UIController& ui) {
         ui.OpenCloseSettingPopUp(true);
         ui.LevelSelect(true);
     },
     [](UIController& ui) { return ui.menus.LevelScreen; }, nullptr, 0.0f, Settings},
    {"TheTestGroupsCloseBackToTheSettings", false,
     [](UIController& ui) {
         ui.OpenCloseSettingPopUp(true);
         DebugButton::instance->OpenCloseDebugScreen(true);
     },
     DebugScreen, Settings, 0.0f, nullptr},
    {"TheMissionsClose", false, [](UIController& ui) { ui.OpenCloseNormalyMission(true); },
     [](UIController& ui) { return ui.menus.MissionScreen; }, nullptr, 1.0f, nullptr},
    {"TheDailyMissionsClose", true,
     [](UIController& ui) {
         LevelManager::DAILYMISSION = 1;
         ui.OpenCloseMission(true);
     },
     [](UIController& ui) { return ui.menus.DailyMissionScreen; }, nullptr, 1.0f, nullptr},
    {"TheGiftScreenClosesByHandingOverTheGift", false, [](UIController& ui) { Show(ui.menus.GiftScreen, true); },
     [](UIController& ui) { return ui.menus.GiftScreen; }, nullptr, 1.0f, nullptr},
};

class BackOnScreens : public BackKey, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BackOnScreens, ClosesTheTopMostScreenOrAsksToQuit) {
    const ScreenCase& c = GetParam();
    Start();
    ReachPlay();
    if (c.inPlay) {
        ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
    }
    c.open(UI());
    eng::SceneObject* closes = c.closes ? c.closes(UI()) : nullptr;
    eng::SceneObject* stays = c.stays ? c.stays(UI()) : nullptr;
    eng::SceneObject* returns = c.returns ? c.returns(UI()) : nullptr;
    if (closes) {
        ASSERT_TRUE(Shown(closes));
    }
    if (stays) {
        ASSERT_TRUE(Shown(stays));
    }
    if (returns) {
        ASSERT_FALSE(Shown(returns)) << "one screen at a time";
    }
    GameManager* scene = GameManager::Instance;

    Back();
    if (closes) {
        EXPECT_FALSE(Shown(closes));
        EXPECT_FALSE(Shown(UI().menus.quitScreen)) << "one screen a key";
    } else {
        EXPECT_TRUE(Shown(UI().menus.quitScreen));
    }
    if (stays) {
        EXPECT_TRUE(Shown(stays));
    }
    if (returns) {
        EXPECT_TRUE(Shown(returns));
    }
    EXPECT_EQ(eng::Time::timeScale, c.timeScaleAfter);
    EXPECT_EQ(GameManager::Instance, scene);
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), c.inPlay ? State::Game : State::Menu);
}

INSTANTIATE_TEST_SUITE_P(Table, BackOnScreens, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackKey, TwicePressedInPlayOpensTheQuitScreenAndClosesItAgain) {
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
    Back();
    ASSERT_TRUE(Shown(UI().menus.quitScreen));
    EXPECT_EQ(eng::Time::timeScale, 0.0f) << "play holds behind the question";
    Back();
    EXPECT_FALSE(Shown(UI().menus.quitScreen));
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), State::Game);
}

// ---- A won level: the key moves on, but never past an offer whose decline has not appeared ---

TEST_F(BackKey, OnTheEndScreenWithoutAKnifeOfferMovesOnAtOnce) {
    Start();
    ReachPlay();
    Win();
    ASSERT_TRUE(WaitShown(UI().levelEnd.EndScreen));
    ASSERT_FALSE(UI().offers.knifeUnlocked);
    GameManager* scene = GameManager::Instance;
    Back();
    EXPECT_TRUE(UI().movedOn());
    EXPECT_TRUE(Reloads(scene));
}

struct OfferCase {
    const char* name;
    size_t decline;      // entry of the decline controls
    const char* preset;  // the stored value that brings the offer on this win
    bool mystery;        // the mystery offer follows the end screen
};

class BackOnOffers : public BackKey, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(BackOnOffers, WaitsForTheDeclineControlThenDeclines) {
    const OfferCase& c = GetParam();
    Preset(c.preset, std::string(c.preset) == "mysteryCount" ? 8 : std::string(c.preset) == "knifeCount" ? 3 : 1);
    // An ad network that serves videos: without one an offer shows its decline at once.
    Start("test");
    ReachPlay();
    Win();
    eng::SceneObject* screen = nullptr;
    if (std::string(c.preset) == "EnableChest") {
        screen = UI().levelEnd.chestScreen;
        // The first chest level asks for a rating on the network's own screen: a player closes it.
        ASSERT_TRUE(RunUntil([] { return std::string(TestAdServices::current()->showing()) == "screen"; }, 400));
        ASSERT_TRUE(Press("TestAdOverlay/Panel/Close")) << lastPress;
    } else if (c.mystery) {
        ASSERT_TRUE(WaitShown(UI().levelEnd.EndScreen));
        Back();  // no knife this level: on from the end screen, to the offer
        screen = UI().levelEnd.mysteryLevelScreen;
    } else {
        screen = UI().levelEnd.EndScreen;
        ASSERT_TRUE(WaitShown(screen));
        ASSERT_TRUE(RunUntil([&] { return UI().offers.knifeUnlocked; })) << "the meter made a knife available";
    }
    ASSERT_TRUE(WaitShown(screen));
    ASSERT_LT(c.decline, UI().offers.NoThanks.size());
    eng::SceneObject* decline = UI().offers.NoThanks[c.decline];
    ASSERT_FALSE(Shown(decline)) << "an offer starts without its decline control";
    GameManager* scene = GameManager::Instance;
    bool movedOnBefore = UI().movedOn();

    Back();
    Frames(60);  // past the half second after which a move-on reloads the scene
    EXPECT_EQ(GameManager::Instance, scene) << "the decline has not appeared";
    EXPECT_TRUE(Shown(screen));
    EXPECT_EQ(UI().movedOn(), movedOnBefore);

    ASSERT_TRUE(WaitShown(decline)) << "the offer shows its decline control after its wait";
    Back();
    if (c.mystery) {
        EXPECT_FALSE(Shown(screen));
        EXPECT_EQ(Stored("MysteryLevel"), 0) << "the offer was declined";
    } else {
        EXPECT_TRUE(UI().movedOn());
    }
    EXPECT_TRUE(Reloads(scene));
    EXPECT_FALSE(Levels().mystryLevel);
}

INSTANTIATE_TEST_SUITE_P(Table, BackOnOffers,
                         ::testing::Values(OfferCase{"EndScreenWithTheKnifeOffer", 0, "knifeCount", false},
                                           OfferCase{"ChestScreenWithTheBonusOffer", 1, "EnableChest", false},
                                           OfferCase{"MysteryOffer", 2, "mysteryCount", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackKey, DoesNothingOnTheGameOverScreen) {
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
    Game().CURRENTGAMEPLAYSTATE(State::Lose);
    ASSERT_TRUE(WaitShown(UI().levelEnd.GameOverScreen));
    GameManager* scene = GameManager::Instance;
    Back();
    Frames(90);
    EXPECT_EQ(GameManager::Instance, scene);
    EXPECT_TRUE(Shown(UI().levelEnd.GameOverScreen));
    EXPECT_FALSE(Shown(UI().menus.quitScreen));
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
}

// ---- The publisher's screens hear the key first ------------------------------------------------

TEST_F(BackKey, DuringATestVideoClosesItAsAnEarlyLeaveAndNothingElse) {
    Start("test");
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
    ASSERT_TRUE(RunUntil([] { return PublisherServices::IsRewardedVideoReady(); }, 400));
    std::vector<bool> done;
    PublisherServices::PlayRewardedVideo("knifeReward", [&](bool rewarded) { done.push_back(rewarded); });
    ASSERT_STREQ(TestAdServices::current()->showing(), "video");
    Back();
    EXPECT_EQ(done, std::vector<bool>{false}) << "no reward for leaving early";
    EXPECT_STREQ(TestAdServices::current()->showing(), "");
    EXPECT_FALSE(Shown(UI().menus.quitScreen)) << "the key was the video's";
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    Back();
    EXPECT_TRUE(Shown(UI().menus.quitScreen)) << "the next press is the game's again";
}

// The settings' service entries open the services' own screens, which hear the key first.
struct EntryCase {
    const char* name;
    const char* ads;
    const char* control;  // under Canvas/SettingsScreen/Card
    const char* logged;   // the offline services' line, or null with the test network's screen
};

class SettingsEntry : public BackKey, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SettingsEntry, OpensTheServicesScreenThatTheBackKeyClosesFirst) {
    const EntryCase& c = GetParam();
    eng::log::ClearCaptured();
    eng::log::SetCapture(true);
    Start(c.ads);
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings"));
    ASSERT_TRUE(Press(std::string("Canvas/SettingsScreen/Card/") + c.control)) << lastPress;
    eng::log::SetCapture(false);
    if (c.logged) {
        EXPECT_TRUE(eng::log::CapturedContains(c.logged));
    } else {
        ASSERT_STREQ(TestAdServices::current()->showing(), "screen");
        Back();
        EXPECT_STREQ(TestAdServices::current()->showing(), "");
        EXPECT_TRUE(Shown(UI().menus.SettingsScreen)) << "the key was the services' screen's";
    }
    eng::log::ClearCaptured();
    Back();
    EXPECT_FALSE(Shown(UI().menus.SettingsScreen));
}

INSTANTIATE_TEST_SUITE_P(Entries, SettingsEntry,
                         ::testing::Values(EntryCase{"RateUsOffline", "offline", "RateUs",
                                                     "ZK_DEBUG:: PublisherServices: rate-us page"},
                                           EntryCase{"PrivacyPolicyOffline", "offline", "PrivacyPolicy",
                                                     "ZK_DEBUG:: PublisherServices: privacy policy"},
                                           EntryCase{"TermsOfUseOffline", "offline", "TermsOfUse",
                                                     "ZK_DEBUG:: PublisherServices: terms of use"},
                                           EntryCase{"RateUsTestNetwork", "test", "RateUs", nullptr},
                                           EntryCase{"PrivacySettingsTestNetwork", "test", "PrivacySettings", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
