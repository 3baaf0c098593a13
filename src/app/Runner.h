#pragma once
// The game's side of a run: the publisher's services, stored values set from the command line,
// scripted replays and the state dump at exit.
#include <string>
#include <variant>

#include "app/Options.h"
#include "app/Replay.h"
#include "engine/core/Math.h"

namespace eng {
class Engine;
}

namespace twang {

// Before the first scene: checks the replay, installs the publisher's services (--ads,
// --offline-network) and stores every --set value. False with a message on a bad option. The
// checked replay is handed back in `replay` when given, for RunAndReport to play.
bool PrepareRun(eng::Engine& engine, const Options& options, std::string& error, Replay* replay = nullptr);

// Plays `replay` to its end; false with a message naming the step that failed.
bool RunReplay(eng::Engine& engine, const Replay& replay, std::string& error);

// Whether a replay condition ("scene:Gameplay", "state:Win", "screen:EndScreen") holds now;
// `error` is set when the condition names something that does not exist.
bool ConditionHolds(eng::Engine& engine, const std::string& condition, std::string& error);

// Runs the game as the options say (the replay, else --frames, else until quit) and writes the
// state dump when asked. Returns the process exit code. `prepared`: the replay PrepareRun read
// (standard input cannot be read twice); without it the replay file is read here.
int RunAndReport(eng::Engine& engine, const Options& options, const Replay* prepared = nullptr);

// Replay positions are points of the 1080 x 1920 portrait layout, whatever the window: the
// screen pixel a position lands on (the same point in a headless run's 1080 x 1920 screen).
inline constexpr eng::Vec2 kReplayCanvas{1080, 1920};
eng::Vec2 ReplayToScreen(eng::Vec2 canvasPoint);

// "KEY=VALUE". A key the game declares takes what it holds (an integer key only a whole number
// that fits one); any other key stores a whole number as an integer and anything else as text.
// False, with a message, on a malformed entry or a value the key cannot hold.
struct SetValue {
    std::string key;
    std::variant<int, std::string> value;
};
bool ParseSet(const std::string& entry, SetValue& out, std::string& error);
bool ApplySet(eng::Engine& engine, const std::string& entry, std::string& error);

}  // namespace twang
