/*
 * Checks tweens by stepping headless frames and comparing the moved transforms, the completion
 * counters and the number of active tweens. The fixture loads two plain objects, and the tests
 * start tweens on them through the static Tween calls and steer them by the returned handle. The
 * tween pool is shared by the whole process, so most tests end by checking that it is empty.
 */
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Pool.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

class TweenTest : public AnimTest {
protected:
    void SetUp() override {
        LoadObjects(R"([{"name": "Box", "position": [1, 0, 0]}, {"name": "Other"}])");
        box = Find("Box");
    }
    SceneObject* box = nullptr;
};

// The box starts at x = 1, so half of a linear second towards 3 is 2. The last half second shows
// that a finished tween does not complete again.
TEST_F(TweenTest, MoveFollowsItsCurveAndCompletesOnce) {
    int done = 0;
    Tween::Move(&box->transform, {3, 0, 0}, 1.0f, Ease::Linear).OnComplete([&] { ++done; });
    Seconds(0.5f);
    EXPECT_NEAR(box->transform.position().x, 2.0f, 0.03f) << "the start is read when the tween starts";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(box->transform.position().x, 3.0f);
    EXPECT_EQ(done, 1);
    Seconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayUnscaledAndYoyo) {
    Time::timeScale = 0;
    auto frozen = Tween::Scale(&box->transform, {2, 2, 2}, 0.5f, Ease::Linear);
    auto real = Tween::Rotate(&Find("Other")->transform, {0, 90, 0}, 0.5f, Ease::Linear).SetUnscaled();
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(box->transform.localScale().x, 1.0f) << "game time stands still";
    EXPECT_TRUE(frozen.IsActive());
    EXPECT_FALSE(real.IsActive());
    EXPECT_NEAR(Find("Other")->transform.localEulerAngles().y, 90.0f, 0.01f);
    Time::timeScale = 1;
    // Game time runs again from here, so the frozen scale tween would otherwise start moving and
    // still be active.
    frozen.Kill();

    int done = 0;
    // Two passes with yoyo go out and back, so the tween ends where it began and OnComplete runs
    // once for both. The checks fall at 18, 68 and 113 frames. Less the 0.25 s delay, the last two
    // are about 0.51 s, the far end, and 1.01 s, finished.
    auto yoyo = Tween::MoveLocal(&box->transform, {1, 4, 0}, 0.5f, Ease::Linear)
                    .SetDelay(0.25f)
                    .SetLoops(2, true)
                    .OnComplete([&] { ++done; });
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(box->transform.localPosition().y, 0.0f) << "still waiting out the delay";
    Seconds(0.55f);  // 0.5 s into the motion: at the far end
    EXPECT_NEAR(box->transform.localPosition().y, 4.0f, 0.1f);
    Seconds(0.5f);  // and back
    EXPECT_FALSE(yoyo.IsActive());
    EXPECT_FLOAT_EQ(box->transform.localPosition().y, 0.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    float seen = -1;
    int done = 0;
    // After 18 frames a tenth of the time is gone, and OutQuad gives 1 - 0.9 * 0.9 = 0.19, so the
    // value is about 11.9.
    auto h = Tween::Value(
                 10, 20, 2.0f, [&](float v) { seen = v; }, Ease::OutQuad)
                 .OnComplete([&] { ++done; });
    Seconds(0.2f);
    EXPECT_GT(seen, 10.0f);
    EXPECT_LT(seen, 20.0f);
    h.Kill(true);
    EXPECT_FLOAT_EQ(seen, 20.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);
    EXPECT_EQ(done, 1) << "a stale handle does nothing";
}

TEST_F(TweenTest, DestroyedOrPooledObjectsEndTheirTweens) {
    int done = 0;
    Tween::Scale(&box->transform, {3, 3, 3}, 1.0f).OnComplete([&] { ++done; });
    // A value tween has no transform to follow, so the last argument ties it to the box.
    Tween::Value(
        0, 1, 1.0f, [](float) {}, Ease::Linear, box->GetComponent<Component>());
    world().Destroy(box);
    // Two frames are far less than the 1 s the tweens last, so an empty pool means they ended with
    // the object.
    Frames(2);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    Seconds(1.2f);
    EXPECT_EQ(done, 0);

    assets.Write("Things/Spark.json", R"({"name": "Spark"})");
    auto t = Resources::LoadTemplate("Things/Spark");
    SceneObject* spark = ObjectPool::Spawn(t);
    Tween::MoveLocal(&spark->transform, {0, 5, 0}, 1.0f).OnComplete([&] { ++done; });
    // Despawning keeps the object for reuse, so its tween has to end although nothing was
    // destroyed.
    ObjectPool::Despawn(spark);
    Seconds(1.2f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, ThePoolStopsGrowingInSteadyState) {
    // A burst of tweens every few frames, the way coin pick-ups come.
    auto burst = [&] {
        // Two passes of 0.1 s end within the 0.3 s that follow, so a burst leaves its slots free
        // for the next one.
        for (int i = 0; i < 20; ++i) Tween::Scale(&box->transform, {1.1f, 1.1f, 1}, 0.1f).SetLoops(2, true);
        Seconds(0.3f);
    };
    burst();
    // Measured after the first burst, which may grow the pool; the ten that follow have to reuse
    // those slots.
    size_t capacity = Tween::PoolCapacity();
    for (int round = 0; round < 10; ++round) burst();
    EXPECT_EQ(Tween::PoolCapacity(), capacity);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartMoreTweens) {
    int steps = 0;
    // A std::function because the lambda has to name itself. The first tween goes to 0 and the
    // following ones to 1, 2, 3 and 4; the fifth completion starts nothing, which leaves x at 4.
    std::function<void()> next = [&] {
        if (++steps < 5) Tween::MoveLocal(&box->transform, {static_cast<float>(steps), 0, 0}, 0.05f).OnComplete(next);
    };
    Tween::MoveLocal(&box->transform, {0, 0, 0}, 0.05f).OnComplete(next);
    Seconds(1.0f);
    EXPECT_EQ(steps, 5);
    EXPECT_FLOAT_EQ(box->transform.localPosition().x, 4.0f);
}

}  // namespace
