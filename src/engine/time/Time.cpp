/*
 * Keeps the shared frame counters and measures real frames. RealClock::NextFrame returns a frame
 * length in real seconds, the unit BeginFrame takes to advance game time, real time and the frame
 * count. Scaling happens only in BeginFrame, so the clock knows nothing of the time scale.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace eng {

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    time = unscaledTime = realtimeSinceStartup = 0;
    timeScale = 1;
    frameCount = 0;
}

void Time::BeginFrame(float unscaledDt) {
    // A long stall (a breakpoint, a window drag) must not turn into one giant physics step.
    unscaledDt = std::clamp(unscaledDt, 0.0f, 0.25f);
    unscaledDeltaTime = unscaledDt;
    // A negative time scale counts as 0 here, so game time can stand still but never run
    // backwards.
    float scale = std::max(0.0f, timeScale);
    deltaTime = unscaledDt * scale;
    time += deltaTime;
    unscaledTime += unscaledDt;
    realtimeSinceStartup += unscaledDt;
    ++frameCount;
}

namespace {
int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepUntil(int64_t nanos) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanos)));
}
}  // namespace

RealClock::RealClock(bool paced, ClockSource source) : source_(source), paced_(paced) {
    if (!source_.now) source_.now = SteadyNanos;
    if (!source_.sleepUntil) source_.sleepUntil = SleepUntil;
    last_ = due_ = source_.now();
}

float RealClock::NextFrame(int targetFps) {
    int64_t now = source_.now();
    if (paced_ && targetFps > 0) {
        const int64_t budget = 1'000'000'000LL / targetFps;
        // At 60 fps the budget is 16.67 ms: a frame up to 8.33 ms late keeps its grid point, so
        // the next wait is shorter.
        int64_t due = due_ + budget;
        if (now < due) {
            source_.sleepUntil(due);
            now = source_.now();
        } else if (now - due > budget / 2) {
            due = now;  // well past its time: a new grid from here
        }
        due_ = due;
    } else {
        due_ = now;
    }
    float dt = static_cast<float>(now - last_) * 1e-9f;
    last_ = now;
    return dt;
}

}  // namespace eng
