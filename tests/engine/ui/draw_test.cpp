// The interface drawn on a real GL context with no display (the offscreen video driver): shapes
// come out where the layout puts them, with their colours and rounded corners, text leaves ink,
// a canvas is a handful of draw calls, and the developer panel opens over it. Skipped only where
// no GL context can be made, and failed there when TWANG_REQUIRE_GL is set.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/app/Window.h"
#include "engine/input/Input.h"
#include "engine/platform/Gl.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/DevPanel.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/RequireGl.h"

using namespace eng;

namespace {

struct Rgb {
    int r, g, b;
};

class UiDraw : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        EngineConfig cfg;
        cfg.headless = true;  // the fixed clock; the window still gives a context to draw in
        cfg.assets = assets.path();
        engine = std::make_unique<Engine>(cfg);
        WindowConfig wc;
        wc.width = windowWidth;
        wc.height = windowHeight;
        auto w = std::make_unique<Window>(wc);
        TWANG_REQUIRE_GL_CONTEXT(w->ok());
        window = w.get();
        engine->AddSystem(std::move(w));
        if (withRenderer) InstallRender(*engine);
        InstallUi(*engine);
        window->presenting.Subscribe([this] { shot.Read(); });
    }
    // Screen pixels with y up, like the layout.
    Rgb At(int x, int y) const {
        int row = shot.height - 1 - y;
        const uint8_t* p = &shot.rgba[(static_cast<size_t>(row) * shot.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(Rgb a, Rgb b, int tol = 6) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    int windowWidth = 270, windowHeight = 480;
    bool withRenderer = false;
    Window* window = nullptr;
    Screenshot shot;
};

TEST_F(UiDraw, ShapesAndTextLandWhereTheLayoutPutsThem) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* bg = MakeRect(canvas, "Bg", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bg->AddComponent<Image>()->color = {0.2f, 0.4f, 0.8f, 1};
    // 800 x 400 units at scale 0.25: 200 x 100 pixels around the centre (135, 240).
    SceneObject* card = MakeRect(canvas, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
    auto* cardImage = card->AddComponent<Image>();
    cardImage->sprite = Sprite::Builtin(Sprite::Kind::RoundedRect);
    cardImage->cornerRadius = 120;  // 30 pixels
    cardImage->color = {1, 0, 0, 1};
    SceneObject* label = MakeRect(canvas, "Label", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 80}, {1000, 300});
    auto* text = label->AddComponent<Text>();
    text->text = "宝箱 Ödül";
    text->fontSize = 200;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 1, 1, 1};
    engine->Frame();
    engine->Frame();
    ASSERT_EQ(shot.width, 270);
    ASSERT_EQ(shot.height, 480);

    const Rgb red{255, 0, 0}, blue{51, 102, 204};
    EXPECT_TRUE(Near(At(135, 240), red));
    EXPECT_TRUE(Near(At(40, 240), red)) << "left part of the card";
    EXPECT_TRUE(Near(At(30, 240), blue)) << "left of the card";
    EXPECT_TRUE(Near(At(37, 192), blue)) << "the rounded corner leaves the rect's corner empty";
    EXPECT_TRUE(Near(At(10, 400), blue));
    // The label's band has white ink in it, and only there.
    int ink = 0;
    for (int y = 20; y < 57; ++y)
        for (int x = 0; x < 270; ++x) ink += Near(At(x, y), {255, 255, 255}, 40);
    EXPECT_GT(ink, 300);
    int stray = 0;
    for (int y = 300; y < 480; ++y)
        for (int x = 0; x < 270; ++x) stray += !Near(At(x, y), blue);
    EXPECT_EQ(stray, 0);
    // One draw for each kind in turn: the flat backdrop, the rounded card, the label.
    EXPECT_EQ(engine->GetSystem<UiSystem>()->drawCalls(), 3);
}

// Short of memory, the glyph pages go; the text on screen comes back in the next frame, drawn
// from glyphs made again, and nothing points into the pages that went.
TEST_F(UiDraw, TextDrawsAgainAfterTheGlyphPagesAreDropped) {
    SceneObject* canvas = MakeCanvas();
    MakeRect(canvas, "Bg", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>()->color = {0.2f, 0.4f,
                                                                                                          0.8f, 1};
    SceneObject* label = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 300});
    auto* text = label->AddComponent<Text>();
    text->text = "Ödül 宝箱";
    text->fontSize = 200;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 1, 1, 1};
    auto ink = [&] {
        int n = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 0; x < 270; ++x) n += Near(At(x, y), {255, 255, 255}, 40);
        return n;
    };
    engine->Frame();
    engine->Frame();
    const int before = ink();
    ASSERT_GT(before, 300);
    ASSERT_GT(GlyphAtlas::Get().size(), 0u);
    engine->LowMemory();
    EXPECT_EQ(GlyphAtlas::Get().size(), 0u) << "the glyphs went";
    EXPECT_TRUE(GlyphAtlas::Get().pages().empty());
    engine->Frame();
    EXPECT_NEAR(ink(), before, before / 20) << "the same text, from glyphs made again";
    EXPECT_GT(GlyphAtlas::Get().size(), 0u);
}

TEST_F(UiDraw, PicturesFromPngDrawWithTheirColours) {
    // A 4 x 4 picture: opaque yellow with a half-transparent magenta bottom row.
    std::vector<uint8_t> px(4 * 4 * 4);
    for (int i = 0; i < 16; ++i) {
        bool bottom = i >= 12;
        uint8_t c[4] = {255, static_cast<uint8_t>(bottom ? 0 : 220), static_cast<uint8_t>(bottom ? 255 : 0),
                        static_cast<uint8_t>(bottom ? 128 : 255)};
        std::copy(c, c + 4, &px[i * 4]);
    }
    std::filesystem::create_directories(assets.path() / "Icons");
    ASSERT_TRUE(stbi_write_png((assets.path() / "Icons/Star.png").string().c_str(), 4, 4, 4, px.data(), 16));
    assets.Write("scenes/Icons.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Bg", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]}, {"type": "Image", "color": "#000000"}]},
          {"name": "Star", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]},
                                           {"type": "Image", "sprite": "Icons/Star"}]}]}]})");
    ASSERT_TRUE(engine->scenes().LoadScene("Icons"));
    SpritePtr star = Sprite::Load("Icons/Star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->width, 4);
    EXPECT_FALSE(star->decoded()) << "decoded when first drawn, not at load";
    engine->Frame();
    EXPECT_FALSE(star->decoded()) << "the renderer's copy is enough";
    engine->Frame();
    // 200 x 200 pixels around the centre; the top three quarters are yellow.
    EXPECT_TRUE(Near(At(135, 280), {255, 220, 0}, 10));
    // The bottom row is magenta at half strength over black (premultiplied, no dark fringe).
    Rgb low = At(135, 150);
    EXPECT_NEAR(low.r, 128, 12);
    EXPECT_NEAR(low.g, 0, 12);
    EXPECT_NEAR(low.b, 128, 12);
}

// A picture whose header reads but whose body does not: the load goes on (only the header is
// read then), the draw says so once and shows the picture white instead of failing the frame.
TEST_F(UiDraw, APictureDamagedPastItsHeaderDrawsWhite) {
    std::vector<uint8_t> px(8 * 8 * 4, 0);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // opaque black
    std::filesystem::create_directories(assets.path() / "Icons");
    std::filesystem::path file = assets.path() / "Icons/Cut.png";
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 8, 8, 4, px.data(), 32));
    std::filesystem::resize_file(file, 40);  // signature and size kept, the pixels gone
    assets.Write("scenes/Cut.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Bg", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]}, {"type": "Image", "color": "#000000"}]},
          {"name": "Pic", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]},
                                          {"type": "Image", "sprite": "Icons/Cut"}]}]}]})");
    ASSERT_TRUE(engine->scenes().LoadScene("Cut"));
    engine->Frame();
    engine->Frame();
    EXPECT_TRUE(Near(At(135, 240), {255, 255, 255}, 10));
    EXPECT_TRUE(Sprite::Load("Icons/Cut")->pixels().empty());
}

TEST_F(UiDraw, TheDeveloperPanelOpensOverTheInterface) {
    if (platform::GlIsEs()) GTEST_SKIP() << "the developer panel draws with desktop GL only";
    SceneObject* canvas = MakeCanvas();
    MakeRect(canvas, "Bg", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>()->color = {0, 0.6f, 0,
                                                                                                          1};
    engine->Frame();
    EXPECT_TRUE(Near(At(60, 440), {0, 153, 0}));
    DevPanel* panel = engine->GetSystem<UiSystem>()->devPanel();
    panel->SetVisible(true);
    for (int i = 0; i < 3; ++i) engine->Frame();
    EXPECT_FALSE(Near(At(60, 440), {0, 153, 0})) << "the panel's window covers the top left";
    EXPECT_EQ(panel->FrameTimes().size(), 4u);
    panel->SetVisible(false);
    engine->Frame();
    EXPECT_TRUE(Near(At(60, 440), {0, 153, 0}));
}

// A click on the open panel works the panel: neither the press, its moves nor its lift reach the
// game; a click beside the panel, or with the panel closed, is the game's as before.
TEST_F(UiDraw, ClicksOnTheDeveloperPanelNeverReachTheGame) {
    if (platform::GlIsEs()) GTEST_SKIP() << "the developer panel draws with desktop GL only";
    MakeCanvas();
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window->sdl());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.windowID = SDL_GetWindowID(window->sdl());
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
        engine->Frame();
    };
    engine->GetSystem<UiSystem>()->devPanel()->SetVisible(true);
    engine->Frame();
    engine->Frame();
    // On the panel (it opens at the top left): down, drag off it, up.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::pointerDown());
    mouse(SDL_MOUSEMOTION, 150, 200);
    mouse(SDL_MOUSEMOTION, 3, 3);
    mouse(SDL_MOUSEBUTTONUP, 3, 3);
    EXPECT_EQ(Input::touchCount(), 0) << "the panel's press reached the game";
    EXPECT_FALSE(Input::pointerDown());
    // Beside it, in the strip its window leaves at the top left: the game's.
    mouse(SDL_MOUSEBUTTONDOWN, 3, 3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    mouse(SDL_MOUSEBUTTONUP, 3, 3);
    // Closed, the panel takes nothing.
    engine->GetSystem<UiSystem>()->devPanel()->SetVisible(false);
    engine->Frame();
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    mouse(SDL_MOUSEBUTTONUP, 100, 100);
}

// A landscape window letterboxes the portrait canvas: 1080 x 1920 units at full height in the
// middle, bars beside it, and the finger lands where the canvas is drawn.
// A screen that paints the whole canvas opaque hides the 3D scene: the renderer draws none of
// it, and the interface draws nothing under that screen either. Anything short of that (a
// translucent veil, a faded group, a card that leaves an edge, a turned or rounded picture, a
// part-filled meter) lets the scene show and draws it as before.
class UiCover : public UiDraw {
protected:
    UiCover() { withRenderer = true; }
};

TEST_F(UiCover, AnOpaqueFullScreenHidesTheSceneAndWhatLiesUnderIt) {
    SceneObject* cam = world().Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
    SceneObject* canvas = MakeCanvas();
    SceneObject* hud = MakeRect(canvas, "Hud", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    hud->AddComponent<Image>()->color = {0, 1, 0, 1};
    SceneObject* screen = MakeRect(canvas, "Screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* bg = screen->AddComponent<Image>();
    bg->color = {0.2f, 0.4f, 0.8f, 1};
    SceneObject* button = MakeRect(screen, "Button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 200});
    button->AddComponent<Image>()->color = {1, 1, 1, 1};
    RenderSystem* rs = RenderSystem::Current();
    ASSERT_NE(rs, nullptr);
    UiSystem* ui = UiSystem::Current();

    Frames(2);
    EXPECT_TRUE(rs->stats().sceneHidden);
    EXPECT_EQ(rs->stats().cameras, 0);
    EXPECT_EQ(rs->stats().drawCalls, 0);
    EXPECT_EQ(ui->mesh().vertices.size(), 6u + 6u) << "the screen and its button; the HUD under it is hidden";
    EXPECT_TRUE(Near(At(135, 240), {51, 102, 204}));
    EXPECT_TRUE(Near(At(135, 37), {255, 255, 255}));

    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    CanvasGroup* group = screen->AddComponent<CanvasGroup>();
    RectTransform* rt = RectTransform::Of(screen);
    const std::vector<Case> cases = {
        {"a translucent screen", [&] { bg->color.a = 0.9f; }, [&] { bg->color.a = 1; }},
        {"a faded group", [&] { group->alpha = 0.99f; }, [&] { group->alpha = 1; }},
        {"an edge left open",
         [&] {
             rt->sizeDelta = {-8, 0};
         },
         [&] {
             rt->sizeDelta = {0, 0};
         }},
        {"a turned screen", [&] { screen->transform.SetLocalRotation(Quat::Euler(0, 0, 1)); },
         [&] { screen->transform.SetLocalRotation(Quat::Identity()); }},
        {"a rounded shape", [&] { bg->sprite = Sprite::Builtin(Sprite::Kind::RoundedRect); },
         [&] { bg->sprite = nullptr; }},
        {"a part-filled image",
         [&] {
             bg->fillMethod = FillMethod::Horizontal;
             bg->fillAmount = 0.5f;
         },
         [&] { bg->fillMethod = FillMethod::None; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Frames(2);
        EXPECT_FALSE(rs->stats().sceneHidden);
        EXPECT_EQ(rs->stats().cameras, 1);
        EXPECT_GT(ui->mesh().vertices.size(), 12u) << "the HUD is drawn again";
        c.undo();
        Frames(2);
        EXPECT_TRUE(rs->stats().sceneHidden);
    }
    screen->SetActive(false);
    Frames(2);
    EXPECT_FALSE(rs->stats().sceneHidden);
    EXPECT_TRUE(Near(At(5, 5), {255, 0, 0})) << "the camera's clear shows again";
}

// A screen at rest over a steady picture (an opaque screen, or a scene put back) is drawn while
// it settles (a screen that only passes by is never kept), then put back from the kept picture,
// byte for byte what drawing it again gives; whatever changes a pixel of it (a text, a colour, a
// move, the scene showing through) draws it afresh.
TEST_F(UiCover, AScreenAtRestIsPutBackUntilSomethingOnItChanges) {
    SceneObject* cam = world().Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
    SceneObject* canvas = MakeCanvas();
    SceneObject* screen = MakeRect(canvas, "Screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* bg = screen->AddComponent<Image>();
    bg->color = {0.2f, 0.4f, 0.8f, 1};
    SceneObject* button = MakeRect(screen, "Button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 200});
    auto* face = button->AddComponent<Image>();
    face->color = {1, 1, 1, 1};
    SceneObject* label = MakeRect(screen, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 300});
    auto* text = label->AddComponent<Text>();
    text->text = "Level 12";
    text->fontSize = 200;
    text->alignment = TextAnchor::MiddleCenter;
    UiSystem* ui = UiSystem::Current();

    Frames(1);
    EXPECT_GT(ui->drawCalls(), 0) << "a new screen";
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_GT(ui->drawCalls(), 0) << "frame " << i + 1 << " alike is drawn, the last of them kept";
    }
    const std::vector<uint8_t> drawn = shot.rgba;
    Frames(1);
    EXPECT_EQ(ui->drawCalls(), 0) << "put back";
    EXPECT_TRUE(shot.rgba == drawn) << "the picture put back is the one drawn";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a text", [&] { text->text = "Level 13"; }},
        {"a colour",
         [&] {
             face->color = {1, 0.8f, 0, 1};
         }},
        {"a move",
         [&] {
             RectTransform::Of(button)->anchoredPosition = {0, 140};
         }},
        {"the scene showing through", [&] { bg->color.a = 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = shot.rgba;
        c.change();
        Frames(1);
        EXPECT_GT(ui->drawCalls(), 0);
        EXPECT_FALSE(shot.rgba == before) << "the change shows";
        // Through a see-through screen the scene must be put back first (its second frame alike).
        Frames(5);
        EXPECT_EQ(ui->drawCalls(), 0) << "and is kept once it rests";
    }
    // Over a scene that moves, nothing under the screen is steady: it is drawn every frame.
    for (int i = 0; i < 3; ++i) {
        cam->transform.SetLocalPosition({0.1f * static_cast<float>(i + 1), 0, 0});
        Frames(1);
        EXPECT_GT(ui->drawCalls(), 0);
    }
}

class UiLandscape : public UiDraw {
protected:
    UiLandscape() {
        windowWidth = 480;
        windowHeight = 270;
        withRenderer = true;  // it draws the bars, as in the game (a swap leaves the buffer undefined)
    }
};

TEST_F(UiLandscape, TheCanvasIsLetterboxedNotSqueezed) {
    SceneObject* canvas = MakeCanvas();
    MakeRect(canvas, "Bg", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>()->color = {0.2f, 0.4f,
                                                                                                          0.8f, 1};
    // A square card: 540 x 540 units in the middle of the canvas.
    SceneObject* card = MakeRect(canvas, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 540});
    card->AddComponent<Image>()->color = {1, 0, 0, 1};
    engine->Frame();
    engine->Frame();
    RectTransform* root = RectTransform::Of(canvas);
    EXPECT_NEAR(root->rect().width, 1080, 2);
    EXPECT_NEAR(root->rect().height, 1920, 4);
    ASSERT_EQ(shot.width, 480);
    const Rgb red{255, 0, 0}, blue{51, 102, 204}, black{0, 0, 0};
    EXPECT_TRUE(Near(At(5, 135), black));
    EXPECT_TRUE(Near(At(474, 135), black));
    EXPECT_TRUE(Near(At(167, 5), blue)) << "the canvas starts right of the bar";
    EXPECT_TRUE(Near(At(240, 135), red));
    int wide = 0, tall = 0;
    for (int x = 0; x < 480; ++x) wide += Near(At(x, 135), red);
    for (int y = 0; y < 270; ++y) tall += Near(At(240, y), red);
    EXPECT_NEAR(wide, 76, 2);
    EXPECT_NEAR(tall, 76, 2) << "the square stays square";

    // A press in the middle of the window is the middle of the canvas.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.windowID = SDL_GetWindowID(window->sdl());
    e.button.x = 240;
    e.button.y = 135;
    SDL_PushEvent(&e);
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 76, 1);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 135, 1);
}

}  // namespace

namespace {

// Escape in the window is the device's back key: one press, one frame that hears it, and a key
// held down (the platform's repeats) is still one press.
TEST_F(UiDraw, EscapeInTheWindowIsTheBackKeyOncePerPress) {
    auto key = [&](Uint32 type, bool repeat) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window->sdl());
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    };
    engine->Frame();
    key(SDL_KEYDOWN, false);
    engine->Frame();
    EXPECT_TRUE(Input::backPressed());
    key(SDL_KEYDOWN, true);
    engine->Frame();
    EXPECT_FALSE(Input::backPressed()) << "a held key repeats nothing";
    key(SDL_KEYUP, false);
    engine->Frame();
    EXPECT_FALSE(Input::backPressed());
}

}  // namespace
