// The window's frame clock on a clock of the test's own: when it sleeps, until when, and that
// loading frames do not wait at all. No real time passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kBudget = 1'000'000'000LL / 90;

// The fake clock: `now` moves only when the game "works" or the clock sleeps; a sleep may wake
// late by `lateness`, as a real one does.
struct FakeTime {
    static inline int64_t now = 0;
    static inline int64_t lateness = 0;
    static inline std::vector<int64_t> sleptUntil;
    static inline int reads = 0;
    static void Reset() {
        now = 1000 * kMs;
        lateness = 0;
        sleptUntil.clear();
        reads = 0;
    }
    static int64_t Now() {
        ++reads;
        return now;
    }
    static void SleepUntil(int64_t t) {
        sleptUntil.push_back(t);
        if (t > now) now = t + lateness;
    }
    static ClockSource Source() { return {&Now, &SleepUntil}; }
};

class FrameClock : public ::testing::Test {
protected:
    void SetUp() override { FakeTime::Reset(); }
};

TEST_F(FrameClock, SleepsOnceAFrameUntilTheFrameIsDue) {
    RealClock clock(true, FakeTime::Source());
    int64_t start = FakeTime::now;
    for (int frame = 1; frame <= 5; ++frame) {
        FakeTime::now += 3 * kMs;  // the frame's work
        int readsBefore = FakeTime::reads;
        float dt = clock.NextFrame(90);
        EXPECT_NEAR(dt, 1.0 / 90, 1e-6);
        // One sleep to the grid point; the clock is read before and after it, never polled.
        ASSERT_EQ(FakeTime::sleptUntil.size(), static_cast<size_t>(frame));
        EXPECT_EQ(FakeTime::sleptUntil.back(), start + frame * kBudget);
        EXPECT_LE(FakeTime::reads - readsBefore, 2);
    }
}

TEST_F(FrameClock, ALateWakeUpShortensTheNextWaitInsteadOfPushingTheFramesBack) {
    RealClock clock(true, FakeTime::Source());
    int64_t start = FakeTime::now;
    FakeTime::lateness = kMs / 5;  // every sleep overshoots by 0.2 ms
    double total = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        FakeTime::now += 2 * kMs;
        total += clock.NextFrame(90);
        // The frames stay on the grid the first one started, whatever the sleeps overshoot.
        EXPECT_EQ(FakeTime::sleptUntil.back(), start + frame * kBudget);
    }
    EXPECT_NEAR(total, 1.0 + 0.2e-3, 1e-5);  // a second of frames, plus one overshoot
}

TEST_F(FrameClock, AFrameThatRanLongStartsANewGridInsteadOfRushingTheNextOnes) {
    RealClock clock(true, FakeTime::Source());
    FakeTime::now += 2 * kMs;
    clock.NextFrame(90);
    FakeTime::now += 40 * kMs;  // a long frame
    float longDt = clock.NextFrame(90);
    EXPECT_NEAR(longDt, 0.040, 1e-6);
    EXPECT_EQ(FakeTime::sleptUntil.size(), 1u) << "nothing to wait for after a long frame";
    int64_t after = FakeTime::now;
    FakeTime::now += 2 * kMs;
    EXPECT_NEAR(clock.NextFrame(90), 1.0 / 90, 1e-6) << "the next frame is a whole frame, not a catch-up";
    EXPECT_EQ(FakeTime::sleptUntil.back(), after + kBudget);
}

TEST_F(FrameClock, WaitsForNothingUnpacedOrWithoutATarget) {
    for (bool paced : {false, true}) {
        SCOPED_TRACE(paced);
        FakeTime::Reset();
        RealClock clock(paced, FakeTime::Source());
        for (int target : {90, 0}) {
            if (paced && target > 0) continue;
            FakeTime::now += 2 * kMs;
            EXPECT_NEAR(clock.NextFrame(target), 0.002, 1e-6);
        }
        FakeTime::now += 2 * kMs;
        if (!paced) {
            EXPECT_NEAR(clock.NextFrame(90), 0.002, 1e-6);
        }
        EXPECT_TRUE(FakeTime::sleptUntil.empty());
    }
}

// Whole engine: while a scene is on its way in, frames run back to back; once it has settled
// (its first frame run), the cap's wait comes back.
class PacedEngine : public EngineTest {};

TEST_F(PacedEngine, LoadingFramesDoNotWaitForTheFrameRate) {
    assets.Write("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
    FakeTime::Reset();
    Boot();
    engine->SetClock(std::make_unique<RealClock>(true, FakeTime::Source()));
    Frames(2);
    size_t settled = FakeTime::sleptUntil.size();
    EXPECT_EQ(settled, 2u) << "an idle scene keeps to the cap";

    auto op = engine->scenes().LoadSceneAsync("B");
    op->allowSceneActivation = false;
    int loading = 0;
    for (; !op->isDone && loading < 10; ++loading) {
        EXPECT_TRUE(engine->scenes().loading());
        engine->Frame();
        if (op->progress >= 0.9f) break;  // built, now held back
    }
    EXPECT_EQ(FakeTime::sleptUntil.size(), settled) << "the read, parse and build frames ran unpaced";
    // Held back for its activation, nothing of the load runs: the cap is back.
    EXPECT_FALSE(engine->scenes().loading());
    engine->Frame();
    EXPECT_EQ(FakeTime::sleptUntil.size(), settled + 1);

    op->allowSceneActivation = true;
    engine->Frame();  // paced: the frame began while the load was held
    ASSERT_TRUE(op->isDone);
    EXPECT_TRUE(engine->scenes().loading()) << "the new scene's first frame is part of the change";
    size_t beforeFirst = FakeTime::sleptUntil.size();
    engine->Frame();
    EXPECT_EQ(FakeTime::sleptUntil.size(), beforeFirst);
    EXPECT_FALSE(engine->scenes().loading());
    engine->Frame();
    EXPECT_EQ(FakeTime::sleptUntil.size(), beforeFirst + 1);
}

}  // namespace
