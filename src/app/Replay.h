#pragma once
// Scripted runs: a JSON list of steps played in order on the headless game.
//
//   [{"until": "scene:Gameplay", "limit": 2000},
//    {"seconds": 0.5},
//    {"down": [540, 900]}, {"move": [540, 700]}, {"up": [540, 700]},
//    {"click": "Canvas/GameOverScreen/Retry"},
//    {"back": true}, {"pause": true}, {"pause": false},
//    {"frames": 10},
//    {"until": "state:Win", "limit": 600}]
//
// Positions are points of the 1080 x 1920 portrait layout with the origin at the bottom left,
// whatever the window's size: the runner scales them to the screen (ReplayToScreen). Every step is checked when the
// file is read: an unknown step or field, or a value of the wrong kind, is an error naming the step.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace twang {

// No step waits longer than a day of game time (at the headless frame time of 1/90 s): a step
// past it is a slip of a few digits, and the run would go on until it was killed.
inline constexpr double kMaxStepSeconds = 24 * 60 * 60;
inline constexpr int64_t kMaxStepFrames = 24 * 60 * 60 * 90;

struct ReplayStep {
    enum class Kind { Frames, Seconds, Down, Move, Up, Click, Back, Pause, Until, Clock };
    Kind kind = Kind::Frames;
    int64_t frames = 0;
    double seconds = 0;
    eng::Vec2 position;
    std::string path;  // click: the control; until: the condition ("scene:Gameplay")
    bool pause = false;
    int64_t limit = 2000;  // until: frames before the run fails
    int index = 0;         // 1-based, for messages
    std::string Describe() const;
};

struct Replay {
    std::string file;
    std::vector<ReplayStep> steps;
};

// Parses a replay; false with a message naming the file and the step.
bool ParseReplay(const eng::Json& doc, const std::string& file, Replay& out, std::string& error);
// The text of a replay file, read as LoadReplay reads one.
bool ReadReplay(std::string_view text, const std::string& file, Replay& out, std::string& error);
// `file` is a path, or "-" for standard input (read once, to its end).
inline constexpr const char* kReplayFromStdin = "-";
bool LoadReplay(const std::filesystem::path& file, Replay& out, std::string& error);

}  // namespace twang
