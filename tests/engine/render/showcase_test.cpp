// The real showcase scene, booted the way twang boots it, offscreen: everything it shows is
// drawn, the turntable turns, the bodies rest on the ground, the sparkles fly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/AnimSystem.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "support/RequireGl.h"

using namespace eng;

TEST(Showcase, BootsAndDrawsEveryFeature) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineConfig cfg;
    cfg.headless = true;
    cfg.assets = TWANG_SOURCE_ASSETS;
    Engine engine(cfg);
    auto w = std::make_unique<Window>(WindowConfig{});
    TWANG_REQUIRE_GL_CONTEXT(w->ok());
    engine.AddSystem(std::move(w));
    InstallPhysics(engine);
    InstallParticles(engine);
    InstallAnim(engine);
    RenderSystem* render = InstallRender(engine);
    InstallUi(engine);
    render->KeepLastFrame(true);
    ASSERT_TRUE(engine.scenes().LoadScene("Showcase"));
    SceneObject* fruit = engine.world().Find("Fruit");
    SceneObject* ball = engine.world().Find("Ball");
    ASSERT_TRUE(fruit && ball);
    float ballY = ball->transform.position().y;

    engine.Run(60);
    const RenderStats& st = render->stats();
    EXPECT_EQ(st.renderers, 12);  // every object in view
    EXPECT_EQ(st.culled, 0);
    EXPECT_GT(st.shadowCasters, 10);
    EXPECT_GT(st.particles, 5);
    EXPECT_TRUE(render->lastFrame().HasDetail());
    EXPECT_GT(fruit->transform.localEulerAngles().y, 5.0f);   // the turntable turns
    EXPECT_NEAR(ball->transform.position().y, ballY, 0.02f);  // resting, not sinking
    EXPECT_GT(engine.world().Find("Cut Piece")->transform.position().y, 0.0f);
}
