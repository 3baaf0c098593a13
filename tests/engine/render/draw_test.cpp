// Drawing on a real GL context with no display (the offscreen video driver): the picture is not
// blank, colours come out as written, shadows fall, equal meshes batch, and the context is left
// plain for the interface that draws next. Skipped only where no GL context can be made, and failed
// there when TWANG_REQUIRE_GL is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "RenderFixture.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Gl.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/RequireGl.h"

using namespace eng;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const Screenshot& s, int x, int y) {
    const uint8_t* p = &s.rgba[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

int Brightness(Rgb c) { return c.r + c.g + c.b; }

// A camera in front of the origin looking slightly down at it, a sun straight down.
const char* kStage = R"(
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -5], "rotation": [20, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#A9DDF7"}]},
    {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "shadowStrength": 0.8}]})";

}  // namespace

class DrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        TWANG_REQUIRE_GL_CONTEXT(BootWithWindow(270, 480));
        render->KeepLastFrame(true);
    }
    const Screenshot& Shot() { return render->lastFrame(); }
};

TEST_F(DrawTest, TheFrameShowsTheSceneWithColoursAsWritten) {
    ASSERT_TRUE(Load("Ball", std::string(R"({"objects": [)") + kStage + R"(,
        {"name": "Ball", "components": [
            {"type": "MeshFilter", "primitive": "Sphere", "radius": 1},
            {"type": "MeshRenderer", "material": {"name": "Grey", "color": "#808080", "unlit": true}}]}]})"));
    Frames(3);
    const Screenshot& s = Shot();
    ASSERT_EQ(s.width, 270);
    ASSERT_EQ(s.height, 480);
    EXPECT_TRUE(s.HasDetail());
    // Background and an unlit surface come back as the sRGB values written in content: no
    // colour is encoded twice or not at all.
    Rgb bg = At(s, 3, 3), ball = At(s, 135, 240);
    EXPECT_NEAR(bg.r, 0xA9, 1);
    EXPECT_NEAR(bg.g, 0xDD, 1);
    EXPECT_NEAR(bg.b, 0xF7, 1);
    EXPECT_NEAR(ball.r, 0x80, 2);
    EXPECT_NEAR(ball.g, 0x80, 2);
    EXPECT_NEAR(ball.b, 0x80, 2);

    // And a picture of it can be written.
    std::string error;
    auto file = assets.path() / "shot.png";
    ASSERT_TRUE(render->SaveLastFrame(file.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(DrawTest, ObjectsShadeSoftlyAndCastAShadowOnTheGround) {
    ASSERT_TRUE(Load("Shadow", std::string(R"({"objects": [)") + kStage + R"(,
        {"name": "Plane", "position": [0, -1, 0], "components": [
            {"type": "MeshFilter", "primitive": "Plane", "width": 20, "length": 20},
            {"type": "MeshRenderer", "castShadows": false, "material": {"name": "Ground", "color": "#E0E0E0"}}]},
        {"name": "Box", "position": [-0.5, 0.2, 0], "components": [
            {"type": "MeshFilter", "primitive": "Box", "size": [1, 1, 1]},
            {"type": "MeshRenderer", "material": {"name": "Box", "color": "#FF8040"}}]}]})"));
    Frames(3);
    const Screenshot& s = Shot();
    if (const char* keep = std::getenv("TWANG_KEEP_SHOTS")) {
        std::string e;
        render->SaveLastFrame(std::string(keep) + "/shadow.png", e);
    }
    Camera* cam = Camera::main();
    auto pixel = [&](Vec3 world) {
        Vec3 p = cam->WorldToScreenPoint(world);
        int x = static_cast<int>(p.x), y = s.height - 1 - static_cast<int>(p.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < s.width && y < s.height);
        return At(s, std::clamp(x, 0, s.width - 1), std::clamp(y, 0, s.height - 1));
    };
    Rgb under = pixel({-0.5f, -1, 0.0f}), open = pixel({0.7f, -1, 0.0f});
    EXPECT_LT(Brightness(under) + 60, Brightness(open)) << "no shadow under the box";
    // The lit top of the box is brighter than its side facing away from the sun.
    Rgb top = pixel({-0.5f, 0.7f, 0.2f}), side = pixel({-0.5f, 0.2f, -0.5f});
    EXPECT_GT(Brightness(top), Brightness(side));
    EXPECT_GT(side.r, side.b);  // the fill light keeps the side orange, not black
}

TEST_F(DrawTest, EqualMeshesWithOneMaterialDrawAsOneBatch) {
    std::string objects = std::string(R"({"objects": [)") + kStage;
    for (int i = 0; i < 300; ++i) {
        float x = static_cast<float>(i % 20) * 0.15f - 1.5f, y = static_cast<float>(i / 20) * 0.15f - 1.1f;
        objects += R"(, {"name": "b)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", " +
                   std::to_string(y) + R"(, 0], "components": [
            {"type": "MeshFilter", "primitive": "Torus", "radius": 0.06, "thickness": 0.02},
            {"type": "MeshRenderer", "material": "Band"}]})";
    }
    assets.Write("materials/Band.json", R"({"color": "#FF4F6A"})");
    ASSERT_TRUE(Load("Many", objects + "]}"));
    Frames(2);
    const RenderStats& st = render->stats();
    EXPECT_EQ(st.renderers + st.culled, 300);
    EXPECT_GT(st.renderers, 200);
    EXPECT_EQ(st.batches, 1);
    EXPECT_LE(st.drawCalls, 2);  // the batch and its shadow
    // The shadow map draws the rings' coarse stand-in: the same casters, a quarter the triangles.
    EXPECT_EQ(st.shadowCasters, st.renderers + st.culled);
    EXPECT_LE(st.shadowTriangles * 3, st.triangles * 300 / st.renderers);
    EXPECT_TRUE(Shot().HasDetail());

    // One differently coloured renderer splits off its own batch, nothing more.
    world().Find("b7")->GetComponent<MeshRenderer>()->material()->color = {0, 1, 0, 1};
    Frames(1);
    EXPECT_EQ(render->stats().batches, 2);
}

TEST_F(DrawTest, ParticlesShowAsSoftRoundSprites) {
    ASSERT_TRUE(Load("Puff", std::string(R"({"objects": [)") + kStage + R"(,
        {"name": "Puff", "components": [{"type": "ParticleSystem", "startSpeed": 0, "startLifetime": 10,
            "startSize": 1.5, "startColor": "#FF2080", "rateOverTime": 0, "maxParticles": 10,
            "shape": {"type": "Point"}, "bursts": [{"time": 0, "count": 1}]}]}]})"));
    Frames(3);
    const Screenshot& s = Shot();
    EXPECT_EQ(render->stats().particles, 1);
    Camera* cam = Camera::main();
    Vec3 c = cam->WorldToScreenPoint({0, 0, 0});
    int cx = static_cast<int>(c.x), cy = s.height - 1 - static_cast<int>(c.y);
    // Solid in the middle, fading towards the rim, nothing outside it.
    Rgb mid = At(s, cx, cy);
    EXPECT_NEAR(mid.r, 0xFF, 2);
    EXPECT_NEAR(mid.g, 0x20, 2);
    EXPECT_NEAR(mid.b, 0x80, 2);
    float radiusPx = (cam->WorldToScreenPoint({0.75f, 0, 0}).x - c.x);
    Rgb rim = At(s, cx + static_cast<int>(radiusPx * 0.85f), cy);
    Rgb outside = At(s, cx + static_cast<int>(radiusPx * 1.2f), cy);
    EXPECT_GT(rim.g, mid.g + 20);  // blended with the sky behind
    EXPECT_NEAR(outside.r, 0xA9, 1);
    EXPECT_NEAR(outside.b, 0xF7, 1);
}

TEST_F(DrawTest, DrawingLeavesThePlainStateForTheInterface) {
    ASSERT_TRUE(Load("Ball", std::string(R"({"objects": [)") + kStage + R"(,
        {"name": "Ball", "components": [{"type": "MeshFilter", "primitive": "Sphere"}, {"type": "MeshRenderer"}]}]})"));
    Frames(1);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_FRAMEBUFFER_SRGB));
    GLint program = -1, vao = -1, fbo = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(fbo, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A landscape window shows the portrait screen at full height in its middle, bars beside it: the
// scene keeps its proportions (a ball stays round) and the camera's clear stays off the bars.
// A scene at rest (a paused game under a screen) is drawn once and then put back from the kept
// picture, byte for byte what drawing it again gives; anything that changes what is in view (a
// move, a colour, a light, the particles) draws it afresh.
TEST_F(DrawTest, ASceneAtRestIsPutBackUntilSomethingInViewChanges) {
    ASSERT_TRUE(Load("Rest", std::string(R"({"objects": [)") + kStage + R"(,
        {"name": "Box", "components": [
            {"type": "MeshFilter", "primitive": "Box"},
            {"type": "MeshRenderer", "material": {"name": "Orange", "color": "#FF8A3D"}}]},
        {"name": "Puff", "position": [1.2, 0.5, 0], "components": [{"type": "ParticleSystem", "startSpeed": 0,
            "startLifetime": 100, "startSize": 0.5, "rateOverTime": 0, "maxParticles": 2,
            "shape": {"type": "Point"}, "bursts": [{"time": 0, "count": 1}]}]}]})"));
    Frames(1);
    EXPECT_FALSE(render->stats().sceneReused) << "a new scene";
    Frames(1);
    EXPECT_FALSE(render->stats().sceneReused) << "the first frame alike is drawn, and kept";
    std::vector<uint8_t> drawn = Shot().rgba;
    Frames(1);
    ASSERT_TRUE(render->stats().sceneReused);
    EXPECT_EQ(render->stats().drawCalls, 0);
    EXPECT_EQ(render->stats().particles, 1);
    EXPECT_TRUE(Shot().rgba == drawn) << "the picture put back is the one drawn";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    SceneObject* box = world().Find("Box");
    const Case cases[] = {
        {"a move",
         [&] {
             box->transform.SetLocalPosition({0.3f, 0, 0});
         }},
        {"a colour",
         [&] {
             box->GetComponent<MeshRenderer>()->material()->color = {0.2f, 0.8f, 0.3f, 1};
         }},
        {"the light", [&] { world().Find("Sun")->transform.SetLocalRotation(Quat::Euler(60, 30, 0)); }},
        {"the camera",
         [&] {
             world().Find("Main Camera")->transform.SetLocalPosition({0.2f, 2, -5});
         }},
        {"a particle", [&] { world().Find("Puff")->GetComponent<ParticleSystem>()->Emit(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> before = Shot().rgba;
        c.change();
        Frames(1);
        EXPECT_FALSE(render->stats().sceneReused);
        EXPECT_GT(render->stats().drawCalls, 0);
        EXPECT_FALSE(Shot().rgba == before) << "the change shows";
        Frames(2);
        EXPECT_TRUE(render->stats().sceneReused) << "and is kept once it rests";
    }
}

class LandscapeDraw : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        TWANG_REQUIRE_GL_CONTEXT(BootWithWindow(480, 270));
        render->KeepLastFrame(true);
    }
};

TEST_F(LandscapeDraw, ThePortraitScreenStandsInTheMiddleWithBarsBeside) {
    EXPECT_EQ(Screen::width, 152);  // 270 * 9 / 16
    EXPECT_EQ(Screen::height, 270);
    EXPECT_EQ(Screen::x, 164);
    EXPECT_EQ(Screen::y, 0);
    ASSERT_TRUE(Load("Ball", std::string(R"({"objects": [)") + kStage + R"(,
        {"name": "Ball", "components": [
            {"type": "MeshFilter", "primitive": "Sphere", "radius": 1},
            {"type": "MeshRenderer", "material": {"name": "Grey", "color": "#808080", "unlit": true}}]}]})"));
    Frames(3);
    const Screenshot& s = render->lastFrame();
    ASSERT_EQ(s.width, 480);
    ASSERT_EQ(s.height, 270);
    for (auto [x, y] : {std::pair{2, 135}, std::pair{160, 3}, std::pair{320, 266}, std::pair{477, 135}})
        EXPECT_EQ(Brightness(At(s, x, y)), 0) << "the bar at " << x << ", " << y;
    Rgb bg = At(s, 168, 3);
    EXPECT_NEAR(bg.r, 0xA9, 1);
    EXPECT_NEAR(bg.b, 0xF7, 1);
    auto grey = [&](int x, int y) {
        return std::abs(At(s, x, y).r - 0x80) <= 2 && std::abs(At(s, x, y).b - 0x80) <= 2;
    };
    ASSERT_TRUE(grey(240, 135)) << "the ball in the middle of the screen";
    int wide = 0, tall = 0;
    for (int x = 0; x < s.width; ++x) wide += grey(x, 135);
    for (int y = 0; y < s.height; ++y) tall += grey(240, y);
    EXPECT_NEAR(wide, tall, 3) << "a round ball, not squeezed";
}

// Multisampling is a setting: on and off as asked, and by default on unless the renderer is one
// of the software ones, where it would multiply the cost of every pixel.
TEST_F(RenderTest, MultisamplingFollowsTheSettingAndTheRenderer) {
    for (const char* r : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa DRI Intel(R) UHD Graphics 620"})
        EXPECT_EQ(IsSoftwareRenderer(r), std::string(r).find("pipe") != std::string::npos) << r;
    EXPECT_FALSE(IsSoftwareRenderer(nullptr));

    struct Case {
        const char* what;
        Msaa msaa;
    };
    for (Case c : {Case{"auto", Msaa::Auto}, Case{"on", Msaa::On}, Case{"off", Msaa::Off}}) {
        SCOPED_TRACE(c.what);
        engine.reset();
        TWANG_REQUIRE_GL_CONTEXT(BootWithWindow(270, 480, c.msaa));
        bool software = IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        bool wanted = c.msaa == Msaa::On || (c.msaa == Msaa::Auto && !software);
        EXPECT_EQ(render->samples() > 0, wanted);
        ASSERT_TRUE(Load("Empty", R"({"objects": []})"));
        Frames(1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}
