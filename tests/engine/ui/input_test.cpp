/*
 * Pushes pointer events at a booted UI and checks which graphic is hit, which control reacts and
 * how a scroll view moves. Two fixtures build small scenes: stacked buttons, and a masked view
 * over a wide strip. Click handlers append a word to the shared `Journal()`, so one comparison
 * checks both what fired and in which order; steps that follow a click clear it first. Pushed
 * events take effect when frames run, so a test pushes, runs frames and then looks. Points are
 * screen pixels, while sizes given to `MakeRect` are canvas units, two to a pixel here.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

using namespace eng;
using uitest::Journal;
using uitest::UiTest;

namespace {

// The members stay null until `Build` has run, so a test calls it before anything else. The two
// buttons overlap on purpose: a press that wrongly passes through the front one shows up as "back"
// in the journal.
class Widgets : public UiTest {
protected:
    // A full-screen backdrop button with a smaller button over its centre, on canvas `Main`.
    void Build() {
        Boot();
        main = MakeCanvas("Main", 0);
        back = MakeRect(main, "Back", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        back->AddComponent<Image>();
        backButton = back->AddComponent<Button>();
        backButton->clicked.Subscribe([] { Journal().push_back("back"); });
        // Made after `Back`, which puts it on top. 400 x 200 units are 200 x 100 pixels, so it
        // covers x 170 to 370 and y 430 to 530: `centre` lies over both buttons, {20, 20} over the
        // backdrop alone.
        front = MakeRect(main, "Front", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        frontImage = front->AddComponent<Image>();
        frontButton = front->AddComponent<Button>();
        frontButton->clicked.Subscribe([] { Journal().push_back("front"); });
    }
    // Starts from an empty vector on each call, so the counts of two calls never add up.
    std::vector<Graphic*> Hits(Vec2 p) {
        std::vector<Graphic*> out;
        UiSystem::RaycastAll(p, out);
        return out;
    }
    const Vec2 centre{270, 480};
    SceneObject *main = nullptr, *back = nullptr, *front = nullptr;
    Button *backButton = nullptr, *frontButton = nullptr;
    Image* frontImage = nullptr;
};

TEST_F(Widgets, HitsComeTopMostFirstAndSkipWhatCannotBeHit) {
    Build();
    auto hits = Hits(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject, front) << "the later sibling is on top";
    EXPECT_EQ(hits[1]->gameObject, back);
    EXPECT_EQ(Hits({20, 20}).size(), 1u) << "outside the front button only the backdrop is hit";

    // A canvas with a higher order is on top whatever the creation order.
    SceneObject* popup = MakeCanvas("Popup", 5);
    SceneObject* sheet = MakeRect(popup, "Sheet", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    sheet->AddComponent<Image>();
    // Order 10 beats the popup's 5, and back at 0 it loses again. The order is changed between
    // raycasts with no frame run, so it has to be read at the time of the raycast.
    main->GetComponent<Canvas>()->sortingOrder = 10;
    EXPECT_EQ(Hits(centre)[0]->gameObject, front);
    main->GetComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(Hits(centre)[0]->gameObject, sheet);
    // Out of the way for the cases below, where the sheet would otherwise stay the first hit at
    // the centre.
    popup->SetActive(false);

    struct Case {
        const char* what;
        // Passing true applies the obstacle and false takes it away again, so each case starts
        // from the same scene as the one before.
        std::function<void(bool)> set;
    };
    const Case skipped[] = {
        {"inactive object", [&](bool on) { front->SetActive(!on); }},
        {"disabled graphic", [&](bool on) { frontImage->SetEnabled(!on); }},
        {"not a raycast target", [&](bool on) { frontImage->raycastTarget = !on; }},
        {"group letting the pointer through",
         [&](bool on) {
             auto* g = front->GetComponent<CanvasGroup>();
             // Added on the first call only; the restoring call finds the same group and turns its
             // blocking back on.
             if (!g) g = front->AddComponent<CanvasGroup>();
             g->blocksRaycasts = !on;
         }},
    };
    for (const Case& c : skipped) {
        c.set(true);
        auto h = Hits(centre);
        // One hit means that the front graphic dropped out while the backdrop behind it still
        // counts.
        ASSERT_EQ(h.size(), 1u) << c.what;
        EXPECT_EQ(h[0]->gameObject, back) << c.what;
        c.set(false);
        EXPECT_EQ(Hits(centre)[0]->gameObject, front) << c.what << " restored";
    }
}

TEST_F(Widgets, APressClicksTheTopButtonOnlyAndOnlyWhenReleasedOverIt) {
    Build();
    Tap(centre);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"front"}));
    Journal().clear();
    Tap({20, 20});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"back"}));
    Journal().clear();

    // Pressed, dragged off and released elsewhere: no click.
    Input::Push({PointerEvent::Kind::Down, centre});
    Frames(1);
    // The press is held by the button from the frame that handled the Down event, before any
    // release.
    EXPECT_TRUE(frontButton->isPressed());
    Input::Push({PointerEvent::Kind::Move, {20, 20}});
    Frames(1);
    Input::Push({PointerEvent::Kind::Up, {20, 20}});
    Frames(1);
    // Empty also rules out a click on the backdrop: the release lands on it, but the press did not
    // start there.
    EXPECT_TRUE(Journal().empty());

    // A button that is not interactable neither clicks nor lets the press through.
    frontButton->interactable = false;
    unsigned before = frontButton->clickCount();
    // The tap would journal "back" if the disabled button let it through, and the direct `Click()`
    // would journal "front" if it skipped the check.
    Tap(centre);
    frontButton->Click();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(frontButton->clickCount(), before);
    // Nor does a hidden one, even from code.
    frontButton->interactable = true;
    front->SetActive(false);
    frontButton->Click();
    EXPECT_TRUE(Journal().empty());
    front->SetActive(true);
    frontButton->Click();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"front"}));
}

TEST_F(Widgets, PressedAndDisabledButtonsAreTinted) {
    Build();
    Frames(2);
    EXPECT_EQ(frontImage->tint(), frontButton->colors.normalColor);
    Input::Push({PointerEvent::Kind::Down, centre});
    // The tint is compared exactly, so enough frames run for it to settle on its final colour.
    Frames(30);
    EXPECT_EQ(frontImage->tint(), frontButton->colors.pressedColor);
    Input::Push({PointerEvent::Kind::Up, centre});
    // Set before the next frame runs, so the tint ends at the disabled colour and not at the
    // normal one.
    frontButton->interactable = false;
    Frames(30);
    EXPECT_EQ(frontImage->tint(), frontButton->colors.disabledColor);
    frontImage->color = {1, 0, 0, 1};
    // The drawn colour combines the image's own colour with the tint: alpha 1 gives way to the
    // tint's alpha, and green 0 stays 0 whatever the tint.
    EXPECT_FLOAT_EQ(frontImage->drawColor().a, frontButton->colors.disabledColor.a);
    EXPECT_FLOAT_EQ(frontImage->drawColor().g, 0);
}

// The game's own touch handling sees presses that land on controls.
TEST_F(UiTest, ButtonBindingsFromContentAndTheGameBothSeeThePress) {
    // The button has two bindings with different targets: one passes the argument 7 to the probe
    // on `Game`, the other calls the probe on the button's own object without an argument.
    assets.Write("scenes/Hud.json", R"({"objects": [
        {"name": "Game", "components": [{"type": "UiProbe", "watchTouches": true}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Start", "components": [
             {"type": "RectTransform", "sizeDelta": [400, 200]},
             {"type": "Image", "sprite": "@RoundedRect"},
             {"type": "Button", "onClick": [
                {"target": "Game", "component": "UiProbe", "method": "Hit", "arg": 7},
                {"target": "Canvas/Start", "component": "UiProbe", "method": "Ping"}]},
             {"type": "UiProbe"}]}]}]})");
    Boot();
    ASSERT_TRUE(engine->scenes().LoadScene("Hud"));
    Frames(1);
    Tap({270, 480});
    // Bindings run in the order they are listed, and both run before the game is told that the
    // touch ended.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"touch began", "hit 7", "ping Start", "touch ended"}));
    Journal().clear();
    // Code clicks as a player would.
    world().Find("Canvas/Start")->GetComponent<Button>()->Click();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"hit 7", "ping Start"}));
}

TEST_F(Widgets, ATogglePressFlipsItAndShowsItsMark) {
    Build();
    SceneObject* sw = MakeRect(main, "Sound", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 600}, {200, 200});
    sw->AddComponent<Image>();
    SceneObject* mark = MakeRect(sw, "Mark", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* markImage = mark->AddComponent<Image>();
    // The mark covers the whole switch, so it is kept out of raycasts and the press lands on the
    // switch's own image.
    markImage->raycastTarget = false;
    auto* toggle = sw->AddComponent<Toggle>();
    toggle->graphic = markImage;
    std::vector<bool> seen;
    toggle->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    Frames(1);
    // The toggle starts on, which is why the first tap turns it off.
    EXPECT_TRUE(markImage->enabled());
    // 600 units above the centre are 300 pixels. The full-screen backdrop lies under this point
    // too.
    Tap({270, 480 + 300});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(markImage->enabled());
    toggle->SetIsOn(true, false);  // quietly, as a screen does when it opens
    EXPECT_TRUE(markImage->enabled());
    toggle->Click();
    // Two entries for three changes: the tap and the `Click()` each turned it off and reported,
    // the quiet `SetIsOn` did not.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    EXPECT_TRUE(Journal().empty()) << "the buttons under it saw nothing";
}

// The view covers x 170 to 370 in pixels and the item x 170 to 270 while unscrolled. The content
// can travel 1200 - 400 = 800 units, which is what normalized x from 0 to 1 spans.
class Scrolling : public UiTest {
protected:
    // A 400 x 400 view over a 1200 x 400 strip that starts at its left end.
    void Build(ScrollRect::MovementType type) {
        Boot();
        SceneObject* canvas = MakeCanvas();
        view = MakeRect(canvas, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        // Anchor and pivot both sit at the left middle, so an anchored x of 0 is the unscrolled
        // position and scrolling makes it negative.
        strip = MakeRect(view, "Strip", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1200, 400});
        item = MakeRect(strip, "Item", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {200, 200});
        item->AddComponent<Image>();
        item->AddComponent<Button>()->clicked.Subscribe([] { Journal().push_back("item"); });
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = RectTransform::Of(strip);
        scroll->vertical = false;
        scroll->movementType = type;
        scroll->onValueChanged.Subscribe([this](Vec2 p) { changes.push_back(p.x); });
        Frames(1);
    }
    // Sends one event per frame, so the scroll view sees steady movement over time. The last Move
    // has i equal to `steps` and lands exactly on `to`, where the release follows.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Input::Push({PointerEvent::Kind::Down, from});
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::Push({PointerEvent::Kind::Move, from + (to - from) * (static_cast<float>(i) / steps)});
            Frames(1);
        }
        Input::Push({PointerEvent::Kind::Up, to});
        Frames(1);
    }
    SceneObject *view = nullptr, *strip = nullptr, *item = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<float> changes;
};

TEST_F(Scrolling, NormalizedPositionMovesTheContentAndReportsOnce) {
    Build(ScrollRect::MovementType::Clamped);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4f);
    scroll->SetNormalizedPosition({0.5f, 0});
    // Half of the 800 units of travel, to the left.
    EXPECT_NEAR(RectTransform::Of(strip)->anchoredPosition.x, -400, 0.01f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4f);
    Frames(3);
    // Exactly one report also means that building the view reported nothing and that the idle
    // frames did not repeat it.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 0.5f, 1e-4f);
    // Moving the content itself, a page at a time, reports too (the shop's arrows do this).
    Vec3 p = strip->transform.localPosition();
    // `p` was read at an offset of -400, so 400 more reaches -800, the far end.
    strip->transform.SetLocalPosition({p.x - 400, p.y, p.z});
    Frames(1);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[1], 1.0f, 1e-4f);
    // Past the end a clamped view stops at the end.
    strip->transform.SetLocalPosition({p.x - 2000, p.y, p.z});
    Frames(2);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
}

TEST_F(Scrolling, DraggingScrollsInsteadOfClickingAndKeepsGoing) {
    Build(ScrollRect::MovementType::Elastic);
    // Drag left by 150 px (300 canvas units) starting on the item's button.
    Drag({180, 480}, {30, 480}, 6);
    EXPECT_TRUE(Journal().empty()) << "a scroll is not a click";
    float atRelease = scroll->normalizedPosition().x;
    // The finger's 300 units would be 300 / 800 = 0.375 at most before inertia, so 0.3 allows for
    // a little lost travel.
    EXPECT_GT(atRelease, 0.3f);
    EXPECT_LT(scroll->velocity().x, 0) << "the content still moves left";
    Frames(30);
    EXPECT_GT(scroll->normalizedPosition().x, atRelease) << "inertia carries it on";
    Frames(300);
    // Exactly zero: the movement has to come to a stop and not just fade towards one.
    EXPECT_EQ(scroll->velocity().x, 0);
    EXPECT_LE(scroll->normalizedPosition().x, 1.0f + 1e-3f);
    EXPECT_FALSE(changes.empty());

    // Pulled past the start it springs back to it.
    scroll->SetNormalizedPosition({0, 0});
    Frames(2);
    Drag({180, 480}, {330, 480}, 5);
    // The strip's left edge rests at x 170, and following the finger fully would bring it to 320.
    // The two checks accept between 190 and 300.
    EXPECT_LT(RectTransform::Of(strip)->ScreenRect().x, 170 + 150 - 20) << "an elastic pull gives less than the finger";
    EXPECT_GT(RectTransform::Of(strip)->ScreenRect().x, 170 + 20) << "but it does follow";
    Frames(120);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-3f);
    // A tap that does not move still clicks the item.
    Tap({200, 480});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"item"}));
}

TEST_F(Scrolling, TheMaskClipsHitsToTheView) {
    Build(ScrollRect::MovementType::Clamped);
    // The strip reaches right of the view, but the view's mask hides that part.
    std::vector<Graphic*> hits;
    UiSystem::RaycastAll({450, 480}, hits);
    EXPECT_TRUE(hits.empty());
    UiSystem::RaycastAll({200, 480}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0]->gameObject, item);
}

}  // namespace
