#pragma once
// The level bot: plays levels as a player would. It reads where the bands are through the camera
// (WorldToScreenPoint), drives the pointer through the engine's input queue (touch-down, drag
// steps, touch-up) so the knife sweeps each band in a direction that cuts it, presses the start
// control when a level waits in the menu, and moves on after a level ends.
//
// `twang --headless --autoplay N` plays until N levels have ended; `twang check-content` plays
// every ordinary level template once and fails on one the bot cannot win.
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace twang {

struct Options;

struct AutoplayResult {
    int number = 0;            // 1, 2, ... in play order
    std::string level;         // template path, e.g. "Levels/Level1"
    std::string gameType;
    std::string result;        // "won", "lost", or "not won in N s"
    int64_t frames = 0;        // from the level's start to its end
    int coinsAfter = 0;
    bool won() const { return result == "won"; }
    std::string Line() const;
};

class LevelBot {
public:
    // A level that is not won in this much game time is given up and reported as such.
    float levelTimeLimit = 150.0f;
    // Finger speed in screen pixels per frame: travelling, and sweeping across a band.
    float travelStep = 30.0f;
    float sweepStep = 15.0f;

    explicit LevelBot(eng::Engine& engine) : engine_(engine) {}

    // Plays frames until `levels` levels have ended (or the game quit). Each ended level is
    // printed to `report` as it ends (none when null).
    void Play(int levels, std::FILE* report = stdout);
    // Plays the level of the scene in play until it ends; false when it did not end in time
    // (the result says so).
    bool PlayCurrentLevel(AutoplayResult& out);

    const std::vector<AutoplayResult>& results() const { return results_; }
    int64_t dragSteps() const { return drags_; }

    // Decides this frame's pointer event (at most one) and queues it; the caller runs the frame.
    void Drive();
    // True while the scene in play has settled and its knife and camera are there.
    bool InPlay() const;

private:
    struct Plan {
        eng::SceneObject* band = nullptr;
        eng::Vec3 point;        // where the sweep crosses the band
        eng::Vec3 dir;          // sweep direction (y/z plane)
        int leg = 0;            // 0: travel to the start, 1: sweep across
        int frames = 0;
    };

    bool LevelEnded() const;
    void Step();                       // one frame of play: at most one pointer event, then a frame
    bool ChooseTarget();
    bool FrontPoint(eng::SceneObject* band, eng::Vec3& point, eng::Vec3& tangent);
    eng::Vec3 RigWorld() const;
    void MoveRigToward(eng::Vec3 target, float maxStep);
    bool PressControl(const std::vector<std::string>& methods);
    void MoveOn();
    void Push(eng::PointerEvent::Kind kind, eng::Vec2 p);

    eng::Engine& engine_;
    std::vector<AutoplayResult> results_;
    Plan plan_;
    bool down_ = false;
    eng::Vec2 finger_;
    eng::Vec2 touchDown_;
    int64_t drags_ = 0;
    // Bands a sweep missed recently, with the frame from which they may be tried again.
    std::vector<std::pair<eng::SceneObject*, int64_t>> resting_;
    std::vector<eng::Vec3> samples_;
};

// The --autoplay run: plays, prints a line per level, writes --dump-state when asked. Returns the
// process exit code (0 when every level played was won).
int RunAutoplay(eng::Engine& engine, const Options& options);
// `twang check-content`: the bot over every ordinary template. Returns the exit code.
int RunCheckContent(eng::Engine& engine, const Options& options);

}  // namespace twang
