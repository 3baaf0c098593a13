#pragma once
// Setting the game up the way every program of it does (the desktop window, the headless runner,
// the web page): the engine's configuration from the options, then the window and every system in
// the order the frame relies on, then the publisher's services and the stored --set values.
#include <string>

#include "app/Options.h"
#include "app/Replay.h"
#include "engine/app/Engine.h"

namespace eng {
class RenderSystem;
}

namespace twang {

// The engine's configuration for these options. `assets` and `dataDir` are the folders found
// for them (FindAssets, DefaultDataDir or the web's own).
eng::EngineConfig MakeEngineConfig(const Options& options, const std::string& assets, const std::string& dataDir);

// Adds the window (unless headless) and every system, then prepares the run (PrepareRun, which
// hands the checked replay back in `replay` when given). Returns 0, or the exit code after
// printing why.
int InstallGame(eng::Engine& engine, const Options& options, eng::RenderSystem** render = nullptr,
                Replay* replay = nullptr);

// A scene could not be loaded in this run: the game showed the player a message and went no
// further (a headless run quit there). The program ends with 1.
bool SceneLoadFailed();

// Ends the process once the run is over and everything it leaves behind is written (the state
// dump, the screenshot): the store is folded back and closed, the output flushed, and the process
// ends without taking the rest down piece by piece.
// Every commit and every analytics report is already in its file; what is left is memory, the
// window, the mixer's device and the driver's threads, which the system takes back at once.
// Tearing them down one by one kept the process alive for about a tenth of a second after the
// player chose to leave (the mixer waits out its buffer, the driver joins its threads).
[[noreturn]] void EndProcess(eng::Engine& engine, int code);

}  // namespace twang
