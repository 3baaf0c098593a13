// twang: the game in a window, or headless for tests and tools.
#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/fx/FxSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiSystem.h"

int main(int argc, char** argv) {
    twang::Options opt;
    std::string error;
    if (!twang::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "twang: %s\n\n%s", error.c_str(), twang::UsageText().c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(twang::UsageText().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("twang %s\n", TWANG_VERSION);
        return 0;
    }
    eng::log::SetLevel(opt.logLevel);

    // The content check plays headless on a store of its own, never the player's progress.
    bool checkContent = !opt.positional.empty() && opt.positional[0] == "check-content";
    if (checkContent) {
        opt.headless = true;
    }

    eng::EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.assets = twang::FindAssets(opt, argv[0]);
    cfg.dataDir = checkContent ? std::string() : opt.dataDir.empty() ? twang::DefaultDataDir() : opt.dataDir;
    cfg.systemLanguage = opt.language;
    eng::Application::version = TWANG_VERSION;
    eng::Engine engine(cfg);

    if (!opt.headless) {
        eng::WindowConfig wc;
        wc.width = opt.windowWidth;
        wc.height = opt.windowHeight;
        wc.fullscreen = opt.fullscreen;
        wc.msaa = opt.msaa == "on" ? eng::Msaa::On : opt.msaa == "off" ? eng::Msaa::Off : eng::Msaa::Auto;
        auto window = std::make_unique<eng::Window>(wc);
        if (!window->ok()) {
            eng::log::Error("no window could be opened; try --headless");
            return 1;
        }
        engine.AddSystem(std::move(window));
    }

    eng::InstallPhysics(engine);
    eng::InstallParticles(engine);
    // Animation poses objects after Update, before drawing reads them.
    eng::InstallAnim(engine);
    // Headless runs get the render system too: cameras and virtual cameras work without drawing.
    eng::RenderSystem* render = eng::InstallRender(engine);
    if (!opt.screenshot.empty()) {
        if (!render->drawing()) {
            std::fprintf(stderr, "twang: --screenshot needs a window (SDL_VIDEODRIVER=offscreen works without a display)\n");
            return 2;
        }
        render->KeepLastFrame(true);
    }
    // The interface draws after the 3D scene, so it lies on top.
    eng::InstallUi(engine);
    // Headless runs play silently but keep every sound's state.
    eng::InstallAudio(engine);
    eng::InstallHaptics(engine);

    if (!twang::PrepareRun(engine, opt, error)) {
        std::fprintf(stderr, "twang: %s\n", error.c_str());
        return 2;
    }

    // Until the game's own boot scene exists, the engine's showcase scene stands in for it.
    std::string first = opt.scene;
    if (first == "Boot" && !eng::Resources::Exists("scenes/Boot")) first = "Showcase";
    if (!engine.scenes().LoadScene(first)) return 1;
    int code = checkContent       ? twang::RunCheckContent(engine, opt)
               : opt.autoplay > 0 ? twang::RunAutoplay(engine, opt)
                                  : twang::RunAndReport(engine, opt);
    if (!opt.screenshot.empty()) {
        if (render->SaveLastFrame(opt.screenshot, error)) eng::log::Info("screenshot saved to {}", opt.screenshot);
        else {
            eng::log::Error("screenshot {}: {}", opt.screenshot, error);
            if (code == 0) code = 1;
        }
    }
    return code;
}
