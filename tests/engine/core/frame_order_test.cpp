/*
 * Pins down where in a frame a waiting sequence gets control back, and when it must not. A
 * component, a system and small coroutines append to the shared gLog as they run; the tests start
 * a coroutine on the component, step the headless engine by whole frames and compare the log or a
 * flag. A coroutine runs up to its first wait inside StartSequence, so the NextFrame test clears
 * gLog after starting it.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

std::vector<std::string> gLog;

class Recorder : public Component {
public:
    void Update() override { gLog.push_back("Update"); }
    void LateUpdate() override { gLog.push_back("LateUpdate"); }
};

class DrawRecorder : public EngineSystem {
public:
    const char* Name() const override { return "draw-recorder"; }
    void Draw() override { gLog.push_back("Draw"); }
};

Sequence WaitOneFrame() {
    gLog.push_back("seq:start");
    co_await NextFrame();
    gLog.push_back("seq:resumed");
}

Sequence WaitEndOfFrame() {
    co_await EndOfFrame();
    gLog.push_back("seq:end-of-frame");
}

// `inner` is taken by value, so it lives in the outer coroutine's frame while it is awaited;
// `what` is kept only as a pointer, so pass a literal.
Sequence Mark(const char* what, Sequence inner) {
    co_await std::move(inner);
    gLog.push_back(what);
}

// Writes through `done` after the wait, so the flag must outlive the sequence.
Sequence Wait(bool real, float s, bool* done) {
    if (real)
        co_await RealSeconds(s);
    else
        co_await Seconds(s);
    *done = true;
}

}  // namespace

class FrameOrder : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
        Boot();
        obj = world().Create("recorder");
        rec = obj->AddComponent<Recorder>();
    }
    SceneObject* obj = nullptr;
    Recorder* rec = nullptr;
};

TEST_F(FrameOrder, NextFrameResumesAfterUpdateBeforeLateUpdate) {
    Frames(1);
    rec->StartSequence(WaitOneFrame());  // between frames, like a callback would
    gLog.clear();
    Frames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"Update", "seq:resumed", "LateUpdate"}));
}

TEST_F(FrameOrder, EndOfFrameResumesAfterDrawing) {
    engine->AddSystem(std::make_unique<DrawRecorder>());
    Frames(1);
    gLog.clear();
    rec->StartSequence(WaitEndOfFrame());
    Frames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"Update", "LateUpdate", "Draw", "seq:end-of-frame"}));
}

TEST_F(FrameOrder, AwaitedSequenceRunsToItsEndFirst) {
    rec->StartSequence(Mark("outer:after", WaitOneFrame()));
    Frames(2);
    // The two frames also log Update and LateUpdate; only the coroutines' lines matter here.
    std::vector<std::string> seqOnly;
    for (auto& l : gLog)
        if (l.rfind("seq:", 0) == 0 || l.rfind("outer:", 0) == 0) seqOnly.push_back(l);
    EXPECT_EQ(seqOnly, (std::vector<std::string>{"seq:start", "seq:resumed", "outer:after"}));
}

TEST_F(FrameOrder, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
    bool gameDone = false, realDone = false;
    rec->StartSequence(Wait(false, 0.1f, &gameDone));
    rec->StartSequence(Wait(true, 0.1f, &realDone));
    Time::timeScale = 0;
    Frames(45);  // half a second of real time
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    Time::timeScale = 1;
    // 8 frames are 0.089 s and 10 are 0.111 s; the ninth lands right on 0.1 s, where float
    // rounding could decide, so it is not checked.
    Frames(8);
    EXPECT_FALSE(gameDone) << "0.1 s of game time is 9 frames at 1/90 s";
    Frames(2);
    EXPECT_TRUE(gameDone);
}

TEST_F(FrameOrder, ZeroSecondWaitStillTakesAFrame) {
    bool done = false;
    Frames(1);
    rec->StartSequence(Wait(false, 0.0f, &done));
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(FrameOrder, StoppedSequenceNeverResumes) {
    auto h = rec->StartSequence(WaitOneFrame());
    rec->StopSequence(h);
    Frames(3);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "seq:resumed"), 0);
    EXPECT_EQ(world().sequences().Count(), 0u);
}

// Ended sequences hand their bookkeeping to later ones: an old handle never names the new one.
TEST_F(FrameOrder, AnEndedSequencesHandleNeverNamesALaterOne) {
    auto first = rec->StartSequence(WaitOneFrame());
    Frames(2);
    EXPECT_FALSE(world().sequences().IsRunning(first));
    bool done = false;
    auto second = rec->StartSequence(Wait(false, 0.05f, &done));
    EXPECT_NE(first, second);
    // Stopping by a stale handle must do nothing; if it matched the later sequence, `second` would
    // end here.
    rec->StopSequence(first);
    EXPECT_TRUE(world().sequences().IsRunning(second));
    Frames(10);
    EXPECT_TRUE(done);
    EXPECT_FALSE(world().sequences().IsRunning(second));
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "seq:resumed"), 1);
}

TEST_F(FrameOrder, SequencesEndWithTheirComponentAndWhenHidden) {
    rec->StartSequence(WaitOneFrame());
    obj->SetActive(false);
    EXPECT_EQ(world().sequences().Count(), 0u);
    // Showing the object again must not revive the ended wait; the count of zero resumes below
    // covers this.
    obj->SetActive(true);
    bool done = false;
    rec->StartSequence(Wait(false, 0.05f, &done));
    world().Destroy(obj);  // takes effect at the end of the next frame
    // 0.05 s is 4.5 frames, so ten frames would have finished the wait had it outlived its
    // component.
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "seq:resumed"), 0);
    EXPECT_EQ(world().sequences().Count(), 0u);
}
