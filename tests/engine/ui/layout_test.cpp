/*
 * Checks where rectangles end up on screen, when text is laid out again, and what scene content
 * produces. Most tests boot the engine on a 540 x 960 screen; against the 1080 x 1920 reference
 * that is a scale of 0.5, so expected pixel values are half the canvas units, with y counted from
 * the bottom. Position is held twice, as `anchoredPosition` and in the transform, and `Refresh`
 * carries a change from either one to the other. Several checks change the screen size and read a
 * rectangle at once, with no frame between.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace eng;
using uitest::UiTest;

namespace {

void ExpectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.width, want.width, 0.01f) << what;
    EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

TEST(CanvasScale, MatchesWidthOrHeightInLogSpace) {
    struct Case {
        float w, h, match, scale;
    };
    // The width and height ratios are blended as logarithms. For 2160 x 960 they are 2 and 0.5, or
    // +1 and -1 in powers of two, so a match of 0.5 gives 0 and a scale of 1, where a plain
    // average would give 1.25. For 2160 x 1920 they are +1 and 0, giving 2 to the power 0.5, or
    // 1.41421.
    const Case cases[] = {
        {1080, 1920, 0, 1},        {540, 960, 0, 0.5f},          {540, 960, 1, 0.5f},  {1080, 2340, 0, 1},
        {1080, 2340, 1, 1.21875f}, {1440, 2560, 0.5f, 1.33333f}, {2160, 960, 0.5f, 1}, {2160, 1920, 0.5f, 1.41421f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(Canvas::ScaleMode::ScaleWithScreenSize, {1080, 1920}, c.match, 1, c.w, c.h),
                    c.scale, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
    // In this mode the factor of 2 is the result, and the screen size plays no part.
    EXPECT_FLOAT_EQ(Canvas::ScaleFor(Canvas::ScaleMode::ConstantPixelSize, {1080, 1920}, 0, 2, 540, 960), 2);
}

TEST_F(UiTest, RootCanvasCoversTheScreenInReferenceUnits) {
    Boot();
    SceneObject* canvas = MakeCanvas();
    RectTransform* rt = RectTransform::Of(canvas);
    ASSERT_NE(rt, nullptr);
    ExpectRect(rt->ScreenRect(), {0, 0, 540, 960}, "screen");
    // `rect()` is in canvas units where `ScreenRect()` is in pixels: 540 / 0.5 = 1080.
    EXPECT_NEAR(rt->rect().width, 1080, 0.01f);
    EXPECT_NEAR(rt->rect().height, 1920, 0.01f);
    // A taller phone keeps the width and gains height.
    Screen::width = 1080;
    Screen::height = 2340;
    // The width ratio alone sets the scale, here 1, so the extra height becomes extra canvas
    // units. Matching the height would have shrunk the width to about 886.
    EXPECT_NEAR(rt->rect().width, 1080, 0.01f);
    EXPECT_NEAR(rt->rect().height, 2340, 0.01f);
}

TEST_F(UiTest, ScreenRectFollowsAnchorsPivotsAndTransforms) {
    Boot();
    SceneObject* canvas = MakeCanvas();
    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, pos, size;
        Rect screen;  // 540 x 960 screen, scale 0.5
    };
    // For "top-right, inset" the pivot is the top-right corner, at (1080 - 20, 1920 - 20) = (1060,
    // 1900). Taking off the size gives (860, 1820), which is (430, 910) in pixels. In the
    // stretched case the size is added to the anchored span: 1080 - 40 = 1040 units, or 520
    // pixels.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {5, 10, 50, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10, 520, 940}},
        {"top-right, inset", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80}, {430, 910, 100, 40}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, {0, 0, 540, 75}},
        {"pivot off the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 0}, {200, 100}, {320, 430, 100, 50}},
    };
    for (const Case& c : cases) {
        // The case's label doubles as the object's name, and the lookups by path further down
        // depend on it.
        SceneObject* o = MakeRect(canvas, c.what, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        ExpectRect(RectTransform::Of(o)->ScreenRect(), c.screen, c.what);
    }

    // Nested: centred in the corner box; scaled 2x around its pivot.
    SceneObject* box = world().Find("Canvas/bottom-left corner");
    ASSERT_NE(box, nullptr);
    SceneObject* inner = MakeRect(box, "inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // The box spans 10 to 110 by 20 to 120 units, so its centre is (60, 70). The inner corner is
    // 25 less, (35, 45), and half of that in pixels.
    ExpectRect(RectTransform::Of(inner)->ScreenRect(), {17.5f, 22.5f, 25, 25}, "nested");
    SceneObject* centred = world().Find("Canvas/centred");
    centred->transform.SetLocalScale({2, 2, 1});
    ExpectRect(RectTransform::Of(centred)->ScreenRect(), {170, 430, 200, 100}, "scaled");

    // A resized window moves and stretches what is anchored to its edges.
    Screen::width = 1080;
    Screen::height = 1920;
    // The scale goes from 0.5 to 1, so the margin of 20 units grows from 10 to 20 pixels.
    ExpectRect(RectTransform::Of(world().Find("Canvas/stretched with a margin"))->ScreenRect(), {20, 20, 1040, 1880},
               "stretched after resize");
    ExpectRect(RectTransform::Of(world().Find("Canvas/top-right, inset"))->ScreenRect(), {860, 1820, 200, 80},
               "corner after resize");
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
    Boot();
    SceneObject* canvas = MakeCanvas();
    SceneObject* panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 200});
    RectTransform* rt = RectTransform::Of(panel);
    // The first refresh writes the anchored position into the transform, so that the move below
    // starts from a laid-out element.
    rt->Refresh();
    EXPECT_FLOAT_EQ(panel->transform.localPosition().x, 100);
    // Code and animations move the transform (a page flip adds to the local x).
    Vec3 p = panel->transform.localPosition();
    panel->transform.SetLocalPosition({p.x - 1417, p.y, p.z});
    rt->Refresh();
    // The refresh has to notice that the transform moved and take over its position; writing the
    // old anchored value back would undo the move.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100 - 1417);
    EXPECT_NEAR(rt->ScreenRect().center().x, 270 + (100 - 1417) * 0.5f, 0.01f);
    // Put at a screen point before it was ever laid out, an element stays there.
    SceneObject* pop = MakeRect(canvas, "Pop", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // This is in screen pixels. The anchored position is still {0, 0}, which would put the element
    // in the bottom-left corner if the first layout ignored the transform.
    pop->transform.SetPosition({400, 300, 0});
    EXPECT_NEAR(RectTransform::Of(pop)->ScreenRect().center().x, 400, 0.01f);
    EXPECT_NEAR(RectTransform::Of(pop)->ScreenRect().center().y, 300, 0.01f);
    // And setting the anchored position moves the transform.
    rt->anchoredPosition = {0, 50};
    // Only the anchored position changed since the last refresh, so this time it wins over the
    // transform.
    rt->Refresh();
    EXPECT_FLOAT_EQ(panel->transform.localPosition().x, 0);
    EXPECT_FLOAT_EQ(panel->transform.localPosition().y, 50);
}

TEST_F(UiTest, TextLaysOutOnlyWhenSomethingChanged) {
    Boot();
    SceneObject* canvas = MakeCanvas();
    SceneObject* label = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto* text = label->AddComponent<Text>();
    text->text = "Level 12";
    UiSystem* ui = engine->GetSystem<UiSystem>();
    for (int i = 0; i < 5; ++i) ui->BuildMesh();
    Frames(3);
    // Five direct mesh builds and three frames share a single layout.
    EXPECT_EQ(text->layoutCount(), 1u);
    text->text = "Level 13";
    ui->BuildMesh();
    EXPECT_EQ(text->layoutCount(), 2u);
    RectTransform::Of(label)->sizeDelta = {300, 100};
    ui->BuildMesh();
    ui->BuildMesh();
    // A new box size counts as a change as well, but the second build after it finds nothing new.
    EXPECT_EQ(text->layoutCount(), 3u);
}

TEST_F(UiTest, ContentBuildsTheWidgetsAndNamesBadFields) {
    assets.Write("scenes/Menu.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2, "matchWidthOrHeight": 1}],
         "children": [
           {"name": "Start", "components": [
              {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
               "anchoredPosition": [0, 200], "sizeDelta": [600, 180]},
              {"type": "Image", "sprite": "@RoundedRect", "color": "#FF8A3D", "cornerRadius": 40,
               "shadowColor": "#00000050"},
              {"type": "Button", "interactable": true, "colors": {"pressedColor": "#C0C0C0"}}],
            "children": [{"name": "Label", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Text", "text": "PLAY", "fontSize": 72, "fontStyle": "Bold", "alignment": "MiddleCenter"}]}]}]}]})");
    assets.Write("scenes/BadPicture.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Icon", "components": [{"type": "Image", "sprite": "Icons/Missing"}]}]}]})");
    assets.Write("scenes/BadAnchor.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Icon", "components": [{"type": "Text", "alignment": "Middle"}]}]}]})");
    Boot();
    ASSERT_TRUE(engine->scenes().LoadScene("Menu"));
    SceneObject* start = world().Find("Canvas/Start");
    ASSERT_NE(start, nullptr);
    // With the match at 1 the height sets the scale, 960 / 1920 = 0.5. The button is centred on
    // 540 units, so its left edge is at 540 - 300 = 240, or 120 pixels, and its bottom at 200
    // units, or 100 pixels.
    ExpectRect(RectTransform::Of(start)->ScreenRect(), {120, 100, 300, 90}, "start button");
    auto* label = world().Find("Canvas/Start/Label")->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->layout().lines.size(), 1u);
    EXPECT_EQ(label->layout().missing, 0);

    // Captured log text is how the test reads the reason for a failed load, since `LoadScene`
    // itself returns just false.
    log::SetCapture(true);
    log::ClearCaptured();
    EXPECT_FALSE(engine->scenes().LoadScene("BadPicture"));
    EXPECT_TRUE(log::CapturedContains("BadPicture"));
    EXPECT_TRUE(log::CapturedContains("sprite"));
    EXPECT_FALSE(engine->scenes().LoadScene("BadAnchor"));
    // The scene says "Middle", so finding this longer name shows that the message offers a valid
    // value and does more than echo the bad one.
    EXPECT_TRUE(log::CapturedContains("MiddleCenter"));
    log::SetCapture(false);
}

}  // namespace
