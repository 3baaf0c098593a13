#pragma once
// The state of a run as JSON, for testers and scripts: the scene, the frame, the game-play
// state, the level in play, the labels, the shown screens, every stored value and every
// analytics report of the run.
#include <string>

#include "engine/core/Json.h"

namespace eng {
class Engine;
}

namespace twang {

eng::Json DumpState(eng::Engine& engine);
// Writes `state` to `target` ("-" is standard output); false with a message when it cannot.
bool WriteDump(const eng::Json& state, const std::string& target, std::string& error);
// At the end of a run: the dump to `target` when one was asked for (empty: none). False, with a
// log line, when it could not be written.
bool WriteDumpAtExit(eng::Engine& engine, const std::string& target);

}  // namespace twang
