// twang: the game in a window, or headless for tests and tools.
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "engine/app/Application.h"
#include "engine/app/Device.h"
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

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

// SIGINT and SIGTERM end a headless run the way quitting does: the run finishes its frame, the
// state dump is written and the store is closed. A second signal takes the default way out.
extern "C" void OnStopSignal(int sig) {
    gStopSignal = sig;
    eng::Application::quitRequested = true;
}

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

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
    bool checkContent = opt.checkContent;
    if (checkContent) {
        opt.headless = true;
    }

    eng::EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.assets = twang::FindAssets(opt, argv[0]);
    eng::log::Debug("content from {}", cfg.assets.string());
    cfg.dataDir = checkContent ? std::string() : opt.dataDir.empty() ? twang::DefaultDataDir() : opt.dataDir;
    cfg.systemLanguage = opt.language;
    eng::Application::version = TWANG_VERSION;
    eng::DeviceIdentity device = eng::DetectDevice();
    eng::Application::deviceModel = opt.deviceModel.empty() ? device.model : opt.deviceModel;
    eng::Application::deviceName = opt.deviceName.empty() ? device.name : opt.deviceName;
    eng::Engine engine(cfg);
    if (engine.dataFolderBusy()) {
        std::fprintf(stderr, "twang: %s\n", engine.dataFolderError().c_str());
        return 1;
    }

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

    twang::Replay replay;
    if (!twang::PrepareRun(engine, opt, error, &replay)) {
        std::fprintf(stderr, "twang: %s\n", error.c_str());
        return 2;
    }

    // Until the game's own boot scene exists, the engine's showcase scene stands in for it.
    std::string first = opt.scene;
    if (first == "Boot" && !eng::Resources::Exists("scenes/Boot")) first = "Showcase";
    if (!engine.scenes().LoadScene(first)) return 1;
    // Caught once every system is in, so no library's own handler takes their place. A window
    // hears them through its event queue, as it hears its close button.
    if (opt.headless) CatchStopSignals();
    int code = checkContent       ? twang::RunCheckContent(engine, opt)
               : opt.autoplay > 0 ? twang::RunAutoplay(engine, opt)
                                  : twang::RunAndReport(engine, opt, &replay);
    if (gStopSignal != 0) {
        eng::log::Info("stopped by signal {}", static_cast<int>(gStopSignal));
        code = 128 + gStopSignal;
    }
    if (!opt.screenshot.empty()) {
        if (render->SaveLastFrame(opt.screenshot, error)) eng::log::Info("screenshot saved to {}", opt.screenshot);
        else {
            eng::log::Error("screenshot {}: {}", opt.screenshot, error);
            if (code == 0) code = 1;
        }
    }
    // The run went on from memory, but the next start will not see what it did.
    if (engine.prefs().writeFailed()) {
        eng::log::Error("progress was not saved: {}", engine.prefs().failure());
        if (code == 0) code = 1;
    }
    return code;
}
