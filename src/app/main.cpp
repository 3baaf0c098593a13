// twang: the game in a window, or headless for tests and tools.
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"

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

    eng::EngineConfig cfg = twang::MakeEngineConfig(opt, twang::FindAssets(opt, argv[0]),
                                                    checkContent          ? std::string()
                                                    : opt.dataDir.empty() ? twang::DefaultDataDir()
                                                                          : opt.dataDir);
    eng::log::Debug("content from {}", cfg.assets.string());
    eng::Engine engine(cfg);
    if (engine.dataFolderBusy()) {
        std::fprintf(stderr, "twang: %s\n", engine.dataFolderError().c_str());
        return 1;
    }
    // A screenshot is a window's last frame: a run without drawing cannot take one.
    eng::RenderSystem* render = nullptr;
    twang::Replay replay;
    if (int code = twang::InstallGame(engine, opt, &render, &replay); code != 0) return code;
    if (!opt.screenshot.empty()) {
        if (!render->drawing()) {
            std::fprintf(stderr,
                         "twang: --screenshot needs a window (SDL_VIDEODRIVER=offscreen works without a display)\n");
            return 2;
        }
        render->KeepLastFrame(true);
    }

    // Until the game's own boot scene exists, the engine's showcase scene stands in for it.
    std::string first = opt.scene;
    if (first == "Boot" && !eng::Resources::Exists("scenes/Boot")) first = "Showcase";
    // A first scene that cannot load leaves a window showing why, until it is closed.
    bool loaded = engine.scenes().LoadScene(first);
    if (!loaded && opt.headless) return 1;
    // Caught once every system is in, so no library's own handler takes their place. A window
    // hears them through its event queue, as it hears its close button.
    if (opt.headless) CatchStopSignals();
    int code = !loaded            ? (engine.Run(opt.frames), 1)
               : checkContent     ? twang::RunCheckContent(engine, opt)
               : opt.autoplay > 0 ? twang::RunAutoplay(engine, opt)
                                  : twang::RunAndReport(engine, opt, &replay);
    if (twang::SceneLoadFailed() && code == 0) code = 1;
    if (gStopSignal != 0) {
        eng::log::Info("stopped by signal {}", static_cast<int>(gStopSignal));
        code = 128 + gStopSignal;
    }
    if (!opt.screenshot.empty()) {
        if (render->SaveLastFrame(opt.screenshot, error))
            eng::log::Info("screenshot saved to {}", opt.screenshot);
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
    twang::EndProcess(engine, code);
}
