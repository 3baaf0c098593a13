#include "app/Boot.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Runner.h"
#include "engine/anim/AnimSystem.h"
#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/fx/FxSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Localization.h"
#include "engine/ui/Font.h"
#include "engine/ui/MessageScreen.h"
#include "engine/ui/UiSystem.h"

namespace twang {

namespace {

bool gSceneLoadFailed = false;

// What the player reads when a scene cannot load: the game has nowhere to go, so a plain message
// takes the place of a screen that would never change.
constexpr const char* kCannotLoad = "THE GAME COULD NOT BE LOADED\nPLEASE INSTALL IT AGAIN";

void ShowThatTheGameCannotGoOn(eng::Engine& engine, bool headless) {
    gSceneLoadFailed = true;
    engine.scenes().CancelLoads();
    eng::Localization& words = eng::Localization::Get();
    // The scene that picks the language may be the one that failed.
    if (words.language().empty() && !words.SetLanguage(eng::Localization::SystemLanguage()))
        words.SetLanguage("English");
    eng::ShowMessageScreen(engine.world(), words.Translate(kCannotLoad));
    eng::log::Error("the game cannot go on without that scene{}", headless ? "; the run ends" : "");
    if (headless) eng::Application::Quit();
}

}  // namespace

bool SceneLoadFailed() { return gSceneLoadFailed; }

eng::EngineConfig MakeEngineConfig(const Options& opt, const std::string& assets, const std::string& dataDir) {
    eng::EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.assets = assets;
    cfg.dataDir = dataDir;
    // A run on a store of its own (the content check) keeps no renders either.
    if (!cfg.dataDir.empty()) cfg.cacheDir = eng::platform::CacheFolder();
    cfg.systemLanguage = opt.language;
    cfg.externallyPaced = eng::platform::kKind == eng::platform::Kind::Web;
    eng::Application::version = TWANG_VERSION;
    eng::DeviceIdentity device = eng::DetectDevice();
    eng::Application::deviceModel = opt.deviceModel.empty() ? device.model : opt.deviceModel;
    eng::Application::deviceName = opt.deviceName.empty() ? device.name : opt.deviceName;
    return cfg;
}

int InstallGame(eng::Engine& engine, const Options& opt, eng::RenderSystem** renderOut, Replay* replay) {
    if (!opt.headless) {
        // A window without a font would show labels with nothing in them; say so and stop.
        std::string fonts;
        if (!eng::FontLibrary::Get().Usable(fonts)) {
            eng::log::Error("{}", fonts);
            return 1;
        }
        eng::WindowConfig wc;
        wc.width = opt.windowWidth;
        wc.height = opt.windowHeight;
        wc.fullscreen = opt.fullscreen;
        wc.msaa = opt.msaa == "on" ? eng::Msaa::On : opt.msaa == "off" ? eng::Msaa::Off : eng::Msaa::Auto;
        wc.gl = opt.gl == "es" ? eng::GlApi::Es : opt.gl == "core" ? eng::GlApi::Core : eng::GlApi::Default;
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
    if (renderOut) *renderOut = render;
    // The interface draws after the 3D scene, so it lies on top.
    eng::InstallUi(engine);
    // Headless runs play silently but keep every sound's state.
    eng::InstallAudio(engine);
    eng::InstallHaptics(engine);

    gSceneLoadFailed = false;
    bool headless = opt.headless;
    engine.scenes().loadFailed.Subscribe(
        [&engine, headless](const std::string&) { ShowThatTheGameCannotGoOn(engine, headless); });

    std::string error;
    if (!PrepareRun(engine, opt, error, replay)) {
        std::fprintf(stderr, "twang: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

void EndProcess(eng::Engine& engine, int code) {
    engine.Terminate();
    engine.prefs().Close();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace twang
