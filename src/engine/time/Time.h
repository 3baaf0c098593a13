#pragma once
// Frame time as the game reads it. The engine advances these once per frame, before physics.
// deltaTime is the unscaled frame time times timeScale; a time scale of 0 freezes game time
// (and with it physics and game-time waits) while real time goes on.
#include <cstdint>

namespace eng {

struct Time {
    static inline float deltaTime = 0;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline double time = 0;              // game seconds since start (scaled)
    static inline double unscaledTime = 0;      // real seconds since start, counted per frame
    static inline double realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 1.0f / 90.0f;  // physics step
    static inline int64_t frameCount = 0;

    static void Reset();
    // Starts a new frame that lasted `unscaledDt` seconds.
    static void BeginFrame(float unscaledDt);
};

// Where frame times come from: a fixed step for headless runs (every run is the same), or the
// wall clock with a frame-rate cap for the window.
class Clock {
public:
    virtual ~Clock() = default;
    // Waits as the clock's pacing needs, then returns the length of the frame that just ended.
    virtual float NextFrame(int targetFps) = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(float step = 1.0f / 90.0f) : step_(step) {}
    float NextFrame(int) override { return step_; }

private:
    float step_;
};

// Wall-clock frames. Paced, it waits until the target frame rate's time has passed, asleep: the
// thread idles between frames (on a phone, battery and heat). Frames keep to a grid of whole
// frame budgets, so a wake-up that comes a little late shortens the next wait instead of
// pushing every later frame back, and the rate holds at the cap without spinning the last
// stretch; a frame that ran well past its time starts a new grid rather than rushing the next
// ones to catch up. A target of 0 or less does not wait (a scene loading). Unpaced, it only
// measures, for a loop that something else paces (the browser's animation frame).
// Where a RealClock's time comes from (steady nanoseconds) and how it waits; tests hand in their
// own. Null: the steady clock and a sleep.
struct ClockSource {
    int64_t (*now)() = nullptr;
    void (*sleepUntil)(int64_t nanos) = nullptr;
};

class RealClock final : public Clock {
public:
    explicit RealClock(bool paced = true, ClockSource source = {});
    float NextFrame(int targetFps) override;

private:
    ClockSource source_;
    int64_t last_;  // when the last frame began
    int64_t due_;   // the grid point it was due at
    bool paced_;
};

}  // namespace eng
