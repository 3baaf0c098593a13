// twang in a page: the same game on WebAssembly and WebGL 2. The page passes its options as the
// program's arguments (from the address's query: ?language=German&ads=test). The player's data
// folder is the browser's store, which is read before the game starts; the browser's animation
// frames drive the frame loop. The page asks the game through the functions below.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "app/DumpState.h"
#include "app/Options.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/Folders.h"
#include "engine/platform/MainLoop.h"

namespace {

struct WebGame {
    twang::Options options;
    std::unique_ptr<eng::Engine> engine;
    std::string state;  // the last state dump handed to the page
};
WebGame gGame;

// The page shows a plain message instead of a blank canvas.
void TellPage(const char* what, const std::string& message) {
    EM_ASM({ if (Module.twangNotice) Module.twangNotice(UTF8ToString($0), UTF8ToString($1)); }, what, message.c_str());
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
        TellPage("failed", "The game could not start here (WebGL 2 is needed).");
        return;
    }
    if (!gGame.engine->scenes().LoadScene(gGame.options.scene)) {
        TellPage("failed", "The game's content could not be loaded.");
        return;
    }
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
