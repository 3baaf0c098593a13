// What the player sees does not sit on top of itself: the chest screen's "+N" burst beside its
// title, the end card over the level-complete banner, the coin labels of quick taps on the
// pinata. Real scenes and templates, the finger on the real pinata, on the reference screen and
// on a tall phone; the ink of each text is measured from its layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/fx/FxSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/minigames/PinataManager.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;

namespace {

// One test parameter. The name ends up in the generated test's name, so it must be unique and hold
// only letters, digits and underscores.
struct ScreenSize {
    const char* name;
    int width, height;
};

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
bool Inside(const eng::Rect& in, const eng::Rect& out) {
    return in.xMin() >= out.xMin() - 0.5f && in.xMax() <= out.xMax() + 0.5f && in.yMin() >= out.yMin() - 0.5f &&
           in.yMax() <= out.yMax() + 0.5f;
}
std::string Str(const eng::Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.xMin())) + ".." + std::to_string(static_cast<int>(r.xMax())) +
           " x " + std::to_string(static_cast<int>(r.yMin())) + ".." + std::to_string(static_cast<int>(r.yMax())) + "]";
}

// Where a text's letters are on the screen: its lines, from the cap height of the first to the
// descenders of the last.
eng::Rect Ink(eng::Text* t) {
    const eng::TextLayout& l = t->layout();
    eng::Rect local = t->rectTransform()->rect(), screen = t->rectTransform()->ScreenRect();
    // A text with no lines has no first or last baseline to read, so it becomes a zero-sized point
    // at the centre of its rectangle.
    if (l.lines.empty()) return {screen.center().x, screen.center().y, 0, 0};
    // Start beyond any real coordinate so that the first line sets both; the result spans the
    // leftmost start to the rightmost end, whatever the alignment.
    float x0 = 1e9f, x1 = -1e9f;
    for (const eng::TextLine& line : l.lines) {
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
    }
    // Y grows upwards here. With font size 100 and a single baseline at 0, the ink runs from -24
    // to 73, which is 97 units high.
    float top = l.lines.front().baseline + 0.73f * l.fontSize, bottom = l.lines.back().baseline - 0.24f * l.fontSize;
    // Layout values are in the text's local units and the result is in pixels. If 200 local units
    // cover 400 pixels, sx is 2 and a line starting 20 units from the left edge lands 40 pixels
    // in. The local rectangle must not have zero width or height.
    float sx = screen.width / local.width, sy = screen.height / local.height;
    return {screen.xMin() + (x0 - local.xMin()) * sx, screen.yMin() + (bottom - local.yMin()) * sy, (x1 - x0) * sx,
            (top - bottom) * sy};
}
eng::Rect ScreenOf(eng::SceneObject* o) { return eng::RectTransform::Of(o)->ScreenRect(); }

class Overlaps : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        savedW_ = eng::Screen::width;
        savedH_ = eng::Screen::height;
        // Set before the test body calls Start, so the game starts with the size under test.
        eng::Screen::width = GetParam().width;
        eng::Screen::height = GetParam().height;
    }
    void TearDown() override {
        // The base teardown runs while the test's size is still set; the saved size then goes
        // back, because it is static and would leak into later tests.
        GameTest::TearDown();
        eng::Screen::width = savedW_;
        eng::Screen::height = savedH_;
    }
    UIController& Hud() { return *UIController::instance; }
    static bool Shown(eng::SceneObject* o) { return o && o->activeInHierarchy(); }

    void PlayChest(const std::string& language) {
        Preset("EnableChest", 1);
        Start("offline", language);
        eng::InstallParticles(*engine);
        ReachPlay();
        ASSERT_TRUE(RunUntil([] { return PinataManager::instance != nullptr; }));
        Frames(2);
    }
    // Takes the first cracked object that has a Pinata above it and projects that parent's
    // position. It reads the manager's instance, so PlayChest must have run first. With no match
    // it returns the point 0, 0.
    eng::Vec2 PinataOnScreen() {
        for (eng::SceneObject* p : PinataManager::instance->crackedObjects)
            if (auto* b = p->GetComponentInParent<Pinata>()) {
                eng::Vec3 s = eng::Camera::main->WorldToScreenPoint(b->transform->position());
                return {s.x, s.y};
            }
        return {0, 0};
    }
    // Press and release go into separate frames, so one tap always advances the engine by two
    // frames.
    void Tap(eng::Vec2 p) {
        eng::Input::Push({eng::PointerEvent::Kind::Down, p});
        engine->Frame();
        eng::Input::Push({eng::PointerEvent::Kind::Up, p});
        engine->Frame();
    }
    // The hit labels on screen now.
    std::vector<eng::Text*> HitLabels() {
        std::vector<eng::Text*> out;
        for (PinataLabel* l : engine->world().FindObjectsOfType<PinataLabel>())
            if (l->lifetime > 0 && l->text && l->gameObject->activeInHierarchy()) out.push_back(l->text);
        return out;
    }

    int savedW_ = 0, savedH_ = 0;
};

TEST_P(Overlaps, TheChestBurstStandsClearOfTheChestScreensTitleAndControls) {
    for (const char* language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        PlayChest(language);
        for (int tap = 0; tap < 7 && PinataManager::instance->crack; ++tap) {
            Tap(PinataOnScreen());
            Frames(10);
        }
        ASSERT_FALSE(PinataManager::instance->crack) << "seven taps break the pinata";
        ASSERT_TRUE(RunUntil([&] { return Shown(Hud().levelEnd.chestScreen); }, 1000));
        Seconds(0.5);  // the card as it stands once it has opened
        eng::Text* burst = PinataManager::instance->burstText->GetComponentInChildren<eng::Text>(true);
        eng::SceneObject* card = eng::ChildAt(Hud().levelEnd.chestScreen, 0);
        eng::Text* title = engine->world().Find("Canvas/chestScreen/Card/Header/Title")->GetComponent<eng::Text>();
        // Counted up to the largest pay a video can bring.
        burst->text = "+999";
        eng::Rect b = Ink(burst);
        EXPECT_FALSE(Overlap(b, ScreenOf(title->gameObject->transform.parent()->gameObject())))
            << "burst " << Str(b) << " over the title " << Str(Ink(title));
        EXPECT_TRUE(Inside(b, ScreenOf(card))) << "burst " << Str(b) << " outside the card " << Str(ScreenOf(card));
        // The video control shows only with an ad network; a hidden one is not looked for.
        for (const char* control : {"Canvas/chestScreen/Card/Total", "Canvas/chestScreen/Card/Shop",
                                    "Canvas/chestScreen/Card/ChestBonus/Watch"})
            if (eng::SceneObject* shown = engine->world().Find(control)) {
                EXPECT_FALSE(Overlap(b, ScreenOf(shown))) << "burst " << Str(b) << " over " << control;
            }
    }
}

TEST_P(Overlaps, TheLevelCompleteBannerDoesNotPokeOutOfTheEndCard) {
    UseTestLevels();
    Start("offline", "German");
    ReachPlay();
    Hud().StartGame();
    Game().CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
    ASSERT_TRUE(Shown(Hud().levelEnd.levelCompleted)) << "the banner shows as the level is won";
    eng::Text* banner = Hud().levelEnd.levelCompleted->GetComponentInChildren<eng::Text>(true);
    EXPECT_TRUE(Inside(Ink(banner), ScreenOf(Hud().levelEnd.levelCompleted))) << "the banner's text fits its ribbon";
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud().levelEnd.EndScreen); }, 600));
    Seconds(0.5);  // the card as it stands once it has opened
    eng::Rect card = ScreenOf(eng::ChildAt(Hud().levelEnd.EndScreen, 0));
    for (eng::SceneObject* o : {Hud().levelEnd.levelCompleted, Hud().hud.ImageCheer})
        if (Shown(o)) {
            EXPECT_TRUE(Inside(ScreenOf(o), card))
                << o->name << " " << Str(ScreenOf(o)) << " beside the end card " << Str(card);
        }
}

TEST_P(Overlaps, CoinLabelsOfQuickTapsStandApart) {
    PlayChest("English");
    for (int tap = 0; tap < 6; ++tap) {
        Tap(PinataOnScreen());
        std::vector<eng::Text*> labels = HitLabels();
        SCOPED_TRACE("tap " + std::to_string(tap + 1));
        EXPECT_EQ(labels.size(), static_cast<size_t>(tap + 1)) << "each quick tap shows its coins";
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(Overlap(Ink(labels[i]), Ink(labels[j])))
                    << labels[i]->text << " " << Str(Ink(labels[i])) << " over " << labels[j]->text << " "
                    << Str(Ink(labels[j]));
    }
    // They still rise and go.
    Seconds(1.5);
    EXPECT_TRUE(HitLabels().empty());
}

// The width stays the same and only the height changes, so each test above runs twice.
INSTANTIATE_TEST_SUITE_P(Screens, Overlaps,
                         ::testing::Values(ScreenSize{"Reference", 1080, 1920}, ScreenSize{"TallPhone", 1080, 2400}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- Every card at every phone height ------------------------------------------------------------

// What a screen shows: its texts with something to read and its controls, shown and not clipped
// away (a scrolled page of the shop lies outside its view's mask).
struct OnScreen {
    std::vector<eng::Text*> texts;
    std::vector<eng::Button*> buttons;
};

void Collect(eng::SceneObject* o, const eng::Rect* mask, OnScreen& out) {
    if (!o->activeSelf()) return;
    eng::Rect clip;
    if (o->GetComponent<eng::RectMask>() && eng::RectTransform::Of(o)) {
        clip = ScreenOf(o);
        mask = &clip;
    }
    bool visible = !mask || !eng::RectTransform::Of(o) || Inside(ScreenOf(o), *mask);
    if (visible) {
        if (auto* t = o->GetComponent<eng::Text>(); t && t->enabled() && !t->text.empty()) out.texts.push_back(t);
        if (auto* b = o->GetComponent<eng::Button>(); b && b->enabled()) out.buttons.push_back(b);
    }
    for (eng::Transform* c : o->transform.children()) Collect(c->gameObject(), mask, out);
}

bool Below(eng::SceneObject* o, eng::SceneObject* ancestor) {
    for (eng::Transform* t = &o->transform; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

class CardLayouts : public Overlaps {
protected:
    // Each text's letters inside the screen, no two texts' letters on each other, no control on
    // another or on a text that is not its own.
    void ExpectNoCollisions(eng::SceneObject* screen, const std::string& what) {
        SCOPED_TRACE(what);
        OnScreen shown;
        Collect(screen, nullptr, shown);
        eng::Rect whole{0, 0, static_cast<float>(eng::Screen::width), static_cast<float>(eng::Screen::height)};
        auto name = [](eng::Component* c) { return PathOf(c->gameObject); };
        for (size_t i = 0; i < shown.texts.size(); ++i) {
            eng::Rect a = Ink(shown.texts[i]);
            EXPECT_TRUE(Inside(a, whole)) << name(shown.texts[i]) << " " << Str(a) << " off the screen";
            for (size_t j = i + 1; j < shown.texts.size(); ++j)
                EXPECT_FALSE(Overlap(a, Ink(shown.texts[j])))
                    << name(shown.texts[i]) << " \"" << shown.texts[i]->text << "\" " << Str(a) << " on "
                    << name(shown.texts[j]) << " \"" << shown.texts[j]->text << "\" " << Str(Ink(shown.texts[j]));
        }
        for (size_t i = 0; i < shown.buttons.size(); ++i) {
            eng::SceneObject* b = shown.buttons[i]->gameObject;
            eng::Rect r = ScreenOf(b);
            for (size_t j = i + 1; j < shown.buttons.size(); ++j) {
                eng::SceneObject* c = shown.buttons[j]->gameObject;
                if (Below(b, c) || Below(c, b)) continue;
                EXPECT_FALSE(Overlap(r, ScreenOf(c))) << name(shown.buttons[i]) << " " << Str(r) << " on "
                                                      << name(shown.buttons[j]) << " " << Str(ScreenOf(c));
            }
            for (eng::Text* t : shown.texts)
                if (!Below(t->gameObject, b)) {
                    EXPECT_FALSE(Overlap(r, Ink(t)))
                        << name(shown.buttons[i]) << " " << Str(r) << " on " << name(t) << " \"" << t->text << "\"";
                }
        }
    }
    static std::string PathOf(const eng::SceneObject* o) {
        std::string path = o->name;
        for (const eng::Transform* t = o->transform.parent(); t; t = t->parent())
            path = t->gameObject()->name + "/" + path;
        return path;
    }
    // Shows one screen alone, as it stands once it has opened.
    void ShowAlone(eng::SceneObject* screen) {
        UIController& ui = Hud();
        for (eng::SceneObject* o : {ui.hud.MainMenuScreen, ui.hud.GamePlayScreen}) o->SetActive(false);
        screen->SetActive(true);
        Seconds(0.5);
        // Opened, every part stands at its own size: the opening's ease overshoots on the way.
        for (eng::Transform* part : screen->transform.children())
            EXPECT_EQ(part->localScale().x, 1.0f) << part->gameObject()->name << " of " << screen->name;
    }
};

TEST_P(CardLayouts, NothingOnACardRunsIntoAnythingElseInAnyLanguage) {
    for (const char* language : {"English", "German", "Russian"}) {
        SCOPED_TRACE(language);
        presets.clear();
        Preset("isMission", 1);
        Preset("VlevelCount", 3);
        Start("offline", language);
        ReachPlay();
        UIController& ui = Hud();
        auto& loc = eng::Localization::Get();

        // The menu with the longest level title a level can have, and every button beside it.
        ui.hud.missionButton->SetActive(true);
        for (const char* title : {"Special Level", "Mystery Level", "Bonus Level"}) {
            for (eng::Text* t : ui.hud.levels) t->text = loc.Translate(title);
            ExpectNoCollisions(ui.hud.MainMenuScreen, std::string("menu, ") + title);
        }
        ui.hud.MainMenuScreen->SetActive(false);

        // Play: the title, a mini-game's prompt and the line under it, the coins.
        ui.hud.miniGameText->text = loc.Translate("FREE THE PIECES IN ORDER");
        ui.hud.miniGameSolution->text = loc.Translate("BOMB DEFUSED!");
        for (eng::Text* t : {ui.hud.miniGameText, ui.hud.miniGameSolution}) t->gameObject->SetActive(true);
        ShowAlone(ui.hud.GamePlayScreen);
        ExpectNoCollisions(ui.hud.GamePlayScreen, "play");
        ui.hud.GamePlayScreen->SetActive(false);

        // The game-over card of a bomb level: its blast, the hint of the safe wire, the retry.
        ui.levelEnd.gameOverBlast->SetActive(true);
        eng::SceneObject* hint = eng::ChildAt(eng::ChildAt(ui.levelEnd.GameOverScreen, 2), 0);
        hint->SetActive(true);
        bool english = std::string(language) == "English";
        eng::ChildAt(hint, 0)->SetActive(english);
        eng::ChildAt(hint, 1)->SetActive(!english);
        eng::ChildAt(hint, 1)->GetComponent<eng::Text>()->text = loc.Translate("THE GREEN WIRE WAS THE SAFE ONE");
        eng::ChildAt(ui.levelEnd.GameOverScreen, 4)->SetActive(true);  // a shooting level's skip
        ShowAlone(ui.levelEnd.GameOverScreen);
        ExpectNoCollisions(ui.levelEnd.GameOverScreen, "game over");
        eng::Rect card = ScreenOf(eng::ChildAt(ui.levelEnd.GameOverScreen, 0));
        for (eng::Text* t : {eng::ChildAt(hint, english ? 0 : 1)->GetComponent<eng::Text>(),
                             engine->world().Find("Canvas/GameOverScreen/Card/Reason")->GetComponent<eng::Text>()})
            EXPECT_TRUE(Inside(Ink(t), card)) << t->gameObject->name << " " << Str(Ink(t)) << " beside the card";
        ui.levelEnd.GameOverScreen->SetActive(false);

        for (eng::SceneObject* screen :
             {ui.levelEnd.EndScreen, ui.levelEnd.chestScreen, ui.levelEnd.RescueLevel, ui.levelEnd.mysteryLevelScreen,
              ui.menus.MissionScreen, ui.menus.DailyMissionScreen, ui.menus.LevelScreen,
              ShopManager::instance->ShopScreen}) {
            ShowAlone(screen);
            ExpectNoCollisions(screen, screen->name);
            screen->SetActive(false);
        }
        // The chest bonus in both its variants, under the pinata's picture, with the decline.
        eng::Transform* found = ui.levelEnd.chestScreen->transform.Find("Card/ChestBonus");
        ASSERT_NE(found, nullptr);
        eng::SceneObject* bonus = found->gameObject();
        for (int variant : {0, 1}) {
            for (int i = 0; i < 3; ++i) eng::ChildAt(bonus, i)->SetActive(i == variant || i == 2);
            ShowAlone(ui.levelEnd.chestScreen);
            ExpectNoCollisions(ui.levelEnd.chestScreen, variant ? "standard chest bonus" : "playable chest bonus");
            ui.levelEnd.chestScreen->SetActive(false);
        }
    }
}

// The win that fills the knife meter: the knife's picture, its description and power, the
// unlocked line, the video control and, 3 s later, the decline.
TEST_P(CardLayouts, TheKnifeOfferOnTheEndCardStandsApartInAnyLanguage) {
    for (const char* language : {"English", "German", "Russian"}) {
        SCOPED_TRACE(language);
        presets.clear();
        if (engine) engine->prefs().DeleteAll();  // each language from a first start
        Preset("knifeCount", 3);
        Start("test", language);
        ReachPlay();
        Hud().StartGame();
        Game().CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
        ASSERT_TRUE(RunUntil([&] { return Shown(Hud().offers.NoThanks[0]); }, 1500));
        Seconds(0.5);
        ExpectNoCollisions(Hud().levelEnd.EndScreen, "knife offer");
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, CardLayouts,
                         ::testing::Values(ScreenSize{"Ratio9x16", 1080, 1920}, ScreenSize{"Ratio9x18", 1080, 2160},
                                           ScreenSize{"Ratio9x19_5", 1080, 2340}, ScreenSize{"Ratio9x21", 1080, 2520}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
