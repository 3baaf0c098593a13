// The screens that lie over play hold the finger: a stroke across the quit question, the settings
// or the level select cuts nothing behind them, and the knife cuts again once they are gone.
#include "CuttingFixture.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace cutting_test {

namespace {

constexpr int kHeavy = 3;

enum class Over { QuitScreen, Settings, LevelSelect };

struct HoldCase {
    const char* name;
    Over screen;
};

bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

class ScreenHold : public CuttingTest, public ::testing::WithParamInterface<HoldCase> {
protected:
    twang::UIController& UI() { return *twang::UIController::instance; }
    void Back() {
        eng::Input::PushBack();
        Frames(1);
    }
    // Down across the band at (y 8, z 0), in from above its end.
    void StrokeOverTheBand() { Stroke({{5.2f, 3.0f}, {9.5f, 3.0f}, {9.5f, 0.2f}, {6.5f, 0.0f}}); }
};

TEST_P(ScreenHold, AStrokeOverTheScreenCutsNothingAndTheKnifeComesBackWhenItCloses) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Play(kHeavy);
    const Over screen = GetParam().screen;
    switch (screen) {
        case Over::QuitScreen:
            Back();
            ASSERT_TRUE(Shown(UI().menus.quitScreen));
            break;
        case Over::Settings:
            ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings")) << lastPress;
            break;
        case Over::LevelSelect:
            ASSERT_TRUE(Press("Canvas/MainMenuScreen/Settings")) << lastPress;
            ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Levels")) << lastPress;
            ASSERT_TRUE(Shown(UI().menus.LevelScreen));
            break;
    }
    EXPECT_FALSE(Shown(Knife().scissor)) << "no knife over the screen";
    StrokeOverTheBand();
    EXPECT_FALSE(Cut(0)) << "the stroke went to the screen";

    switch (screen) {
        case Over::QuitScreen:
            Back();
            break;
        case Over::Settings:
            ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Done")) << lastPress;
            break;
        case Over::LevelSelect:
            ASSERT_TRUE(Press("Canvas/LevelScreen/Card/Close")) << lastPress;
            ASSERT_TRUE(Shown(UI().menus.SettingsScreen));
            EXPECT_FALSE(Shown(Knife().scissor)) << "back to the settings, which still hold the finger";
            StrokeOverTheBand();
            EXPECT_FALSE(Cut(0));
            ASSERT_TRUE(Press("Canvas/SettingsScreen/Card/Done")) << lastPress;
            break;
    }
    EXPECT_TRUE(Shown(Knife().scissor));
    StrokeOverTheBand();
    EXPECT_TRUE(Cut(0)) << "the knife is the finger's again";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenHold,
                         ::testing::Values(HoldCase{"QuitScreen", Over::QuitScreen},
                                           HoldCase{"Settings", Over::Settings},
                                           HoldCase{"LevelSelect", Over::LevelSelect}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level whose knife is off (the chest level's taps go to the pinata) keeps it off after the
// question closes: the screen gives back what the level had, not a knife of its own.
TEST_F(CuttingTest, TheQuitScreenGivesBackAKnifeTheLevelHadSwitchedOff) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Play(kHeavy);
    Knife().DisableCutter();
    eng::Input::PushBack();
    Frames(1);
    ASSERT_TRUE(Shown(twang::UIController::instance->menus.quitScreen));
    eng::Input::PushBack();
    Frames(1);
    ASSERT_FALSE(Shown(twang::UIController::instance->menus.quitScreen));
    EXPECT_TRUE(Knife().inputDisable);
    EXPECT_FALSE(Shown(Knife().scissor));
    Stroke({{5.2f, 3.0f}, {9.5f, 3.0f}, {9.5f, 0.2f}, {6.5f, 0.0f}});
    EXPECT_FALSE(Cut(0));
}

// The shop holds the knife the same way: closing it gives back what the level had, so a level
// that plays without the knife (shooting, pull the pin) does not get one from the shop.
TEST_F(CuttingTest, TheShopGivesBackTheKnifeTheLevelHad) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Play(kHeavy);
    twang::ShopManager& shop = *twang::ShopManager::instance;
    for (bool levelHadKnife : {true, false}) {
        SCOPED_TRACE(levelHadKnife ? "knife on" : "knife off");
        if (levelHadKnife)
            Knife().EnableCutter();
        else
            Knife().DisableCutter();
        shop.OpenCloseShop(true);
        Frames(1);
        EXPECT_FALSE(Shown(Knife().scissor)) << "no knife over the shop";
        shop.OpenCloseShop(false);
        Frames(1);
        EXPECT_EQ(Knife().inputDisable, !levelHadKnife);
        EXPECT_EQ(Shown(Knife().scissor), levelHadKnife);
    }
    Stroke({{5.2f, 3.0f}, {9.5f, 3.0f}, {9.5f, 0.2f}, {6.5f, 0.0f}});
    EXPECT_FALSE(Cut(0)) << "the level had switched the knife off";
}

}  // namespace cutting_test
