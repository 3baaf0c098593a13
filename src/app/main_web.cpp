// twang in a page: the same game on WebAssembly and WebGL 2. The page passes its options as the
// program's arguments (from the address's query: ?language=German&ads=test). The player's data
// folder is the browser's store, which is read before the game starts; the browser's animation
// frames drive the frame loop. The page asks the game through the functions below.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/Boot.h"
#include "app/DumpState.h"
#include "app/GameView.h"
#include "app/Options.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/Folders.h"
#include "engine/platform/MainLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

struct WebGame {
    twang::Options options;
    std::unique_ptr<eng::Engine> engine;
    std::string state;  // the last answer handed to the page
    // The level bot, for the browser test: it decides where the finger goes, and the test's
    // browser puts a real finger there.
    std::unique_ptr<twang::LevelBot> bot;
    std::optional<eng::PointerEvent> botFinger;
};
WebGame gGame;

// A point of the game's screen as the page's CSS pixels, as JSON.
eng::Json PagePoint(eng::Vec2 screenPoint) {
    eng::Window* window = gGame.engine->GetSystem<eng::Window>();
    if (!window) return nullptr;
    eng::Vec2 p = window->ToWindowPoint(screenPoint);
    return eng::Json{{"x", p.x}, {"y", p.y}};
}

// The page shows a plain message instead of a blank canvas.
void TellPage(const char* what, const std::string& message) {
    EM_ASM(
        {
            if (Module.twangNotice) Module.twangNotice(UTF8ToString($0), UTF8ToString($1));
        },
        what, message.c_str());
}

bool Frame(void*) {
    if (gGame.engine->Frame()) return true;
    TellPage("ended", "");
    return false;
}

void Start(void*) {
    eng::EngineConfig cfg = twang::MakeEngineConfig(gGame.options, "/assets", eng::platform::DataFolder().string());
    gGame.engine = std::make_unique<eng::Engine>(cfg);
    if (int code = twang::InstallGame(*gGame.engine, gGame.options); code != 0) {
        TellPage("failed", "The game could not start here. The browser's console says why.");
        return;
    }
    // A first scene that cannot load leaves the engine's message screen up, in the player's
    // language, as on the desktop: the frames go on to show it.
    gGame.engine->scenes().LoadScene(gGame.options.scene);
    TellPage("started", "");
    eng::platform::RunMainLoop(Frame, nullptr);
}

}  // namespace

extern "C" {

// The state dump the desktop runner writes with --dump-state, as JSON text.
EMSCRIPTEN_KEEPALIVE const char* twang_state() {
    if (!gGame.engine) return "null";
    gGame.state = twang::DumpState(*gGame.engine).dump();
    return gGame.state.c_str();
}

// Where the control at `path` (a scene path such as "Canvas/MainMenuScreen/Start") shows its
// centre on the page, {"x", "y"} in CSS pixels, or null when it is not shown on top.
EMSCRIPTEN_KEEPALIVE const char* twang_control_point(const char* path) {
    gGame.state = "null";
    if (gGame.engine) {
        eng::SceneObject* o = gGame.engine->world().Find(path);
        eng::RectTransform* rect = o ? eng::RectTransform::Of(o) : nullptr;
        if (rect) {
            eng::Vec2 c = rect->ScreenRect().center();
            eng::Graphic* top = eng::UiSystem::Raycast(c);
            if (top && (top->gameObject == o || top->gameObject->transform.IsChildOf(&o->transform)))
                gGame.state = PagePoint(c).dump();
        }
    }
    return gGame.state.c_str();
}

// The level bot's finger for this frame while a level is in play: {"kind": "down" | "move" |
// "up", "x", "y"} in CSS pixels, or null when it has nothing to do. The page's test puts a
// real finger there; the bot never touches the game itself.
EMSCRIPTEN_KEEPALIVE const char* twang_bot_finger() {
    gGame.state = "null";
    if (!gGame.engine) return gGame.state.c_str();
    if (!gGame.bot) {
        gGame.bot = std::make_unique<twang::LevelBot>(*gGame.engine);
        gGame.bot->fingerOut = [](const eng::PointerEvent& e) { gGame.botFinger = e; };
    }
    gGame.botFinger.reset();
    if (gGame.bot->InPlay()) gGame.bot->Drive();
    if (gGame.botFinger) {
        using K = eng::PointerEvent::Kind;
        eng::Json j = PagePoint(gGame.botFinger->position);
        if (j.is_object()) {
            K k = gGame.botFinger->kind;
            j["kind"] = k == K::Down ? "down" : k == K::Move ? "move" : "up";
            gGame.state = j.dump();
        }
    }
    return gGame.state.c_str();
}

// 1 from the first frame a drag plays the level (the state dump's "interactive", cheaply).
EMSCRIPTEN_KEEPALIVE int twang_interactive() {
    return gGame.engine && twang::GameView(*gGame.engine).LevelInteractive() ? 1 : 0;
}

// The frames run so far.
EMSCRIPTEN_KEEPALIVE double twang_frame() { return static_cast<double>(eng::Time::frameCount); }

// The page went to the background (hidden) or came back.
EMSCRIPTEN_KEEPALIVE void twang_set_hidden(int hidden) {
    if (gGame.engine) gGame.engine->SetApplicationPause(hidden != 0);
}

// 1 when every committed write is in the browser's store.
EMSCRIPTEN_KEEPALIVE int twang_saved() { return eng::platform::DataPersisted() ? 1 : 0; }

}  // extern "C"

int main(int argc, char** argv) {
    std::string error;
    if (!twang::ParseOptions(argc, argv, gGame.options, error)) {
        std::fprintf(stderr, "twang: %s\n", error.c_str());
        TellPage("failed", "The page's options were not understood: " + error);
        return 0;
    }
    // A page always has its canvas.
    gGame.options.headless = false;
    eng::log::SetLevel(gGame.options.logLevel);
    // Start comes once the browser's store has been read; main returns at once and the runtime
    // stays for the page's animation frames.
    eng::platform::OpenDataFolder(eng::platform::DataFolder(), Start, nullptr);
    return 0;
}
