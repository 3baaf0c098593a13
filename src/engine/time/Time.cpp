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
    float scale = std::max(0.0f, timeScale);
    deltaTime = unscaledDt * scale;
    time += deltaTime;
    unscaledTime += unscaledDt;
    realtimeSinceStartup += unscaledDt;
    ++frameCount;
}

namespace {
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock(bool paced) : last_(NowNs()), paced_(paced) {}

float RealClock::NextFrame(int targetFps) {
    int64_t now = NowNs();
    if (paced_ && targetFps > 0) {
        int64_t budget = 1'000'000'000LL / targetFps;
        int64_t due = last_ + budget;
        // Sleep most of the wait, spin the last bit: sleeps overshoot by up to a millisecond.
        while (now < due) {
            int64_t left = due - now;
            if (left > 2'000'000) std::this_thread::sleep_for(std::chrono::nanoseconds(left - 1'500'000));
            else std::this_thread::yield();
            now = NowNs();
        }
    }
    float dt = static_cast<float>(now - last_) * 1e-9f;
    last_ = now;
    return dt;
}

}  // namespace eng
