/*
 * Checks which collision and trigger callbacks objects receive, how often, and what they carry.
 * Most tests drop balls onto static boxes, run enough frames for the landing and read the
 * ContactLog on either side. Others use handlers that hide or destroy an object from inside a
 * callback, which shows how events still waiting are treated. The last ones cover ignored layer
 * pairs and a stopped clock, where no events or no steps may come.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

class Events : public PhysicsTest {
protected:
    // The box is centred half its height below zero, so its top lies at y = 0 and a resting ball's
    // centre is at its radius.
    BoxCollider* Floor() {
        auto* f = Box("Plane", {0, -0.5f, 0}, {10, 1, 10});
        log(f->gameObject);
        return f;
    }
    ContactLog* log(SceneObject* o) { return o->AddComponent<ContactLog>(); }
    ContactLog* LogOf(Component* c) { return c->GetComponent<ContactLog>(); }
};

TEST_F(Events, ContactBeginReachesBothSidesOncePerContact) {
    auto* floor = Floor();
    auto* ball = Ball("Ball", {0, 2, 0}, 0.25f);
    log(ball->gameObject);
    Frames(270);  // falls, lands, rests for two more seconds

    ExpectNear(ball->transform->position(), {0, 0.25f, 0}, 0.02f);
    // References to the live vectors, so the counts at the end include the second landing.
    auto& mine = LogOf(ball)->collisions;
    auto& theirs = LogOf(floor)->collisions;
    ASSERT_EQ(mine.size(), 1u) << "resting on the floor is one contact, not one per step";
    ASSERT_EQ(theirs.size(), 1u);

    EXPECT_EQ(mine[0].gameObject, floor->gameObject);
    EXPECT_EQ(mine[0].collider, floor);
    EXPECT_EQ(mine[0].rigidbody, nullptr);
    ASSERT_FALSE(mine[0].contacts.empty());
    EXPECT_NEAR(mine[0].contacts[0].point.y, 0, 0.05f);
    // The normal points towards the object that receives the callback, hence the opposite sign in
    // the floor's copy.
    ExpectNear(mine[0].contacts[0].normal, {0, 1, 0}, 0.01f);  // towards the ball
    EXPECT_EQ(mine[0].contacts[0].thisCollider, ball);
    // The ball falls 2 - 0.25 = 1.75 m, so it lands at about sqrt(2 * 9.81 * 1.75) = 5.9 m/s.
    // Relative velocity is the other side's minus one's own, which makes it positive for the ball
    // and negative for the floor.
    EXPECT_GT(mine[0].relativeVelocity.y, 5.0f) << "the floor comes at the ball at the landing speed";

    EXPECT_EQ(theirs[0].gameObject, ball->gameObject);
    EXPECT_EQ(theirs[0].rigidbody, ball->attachedRigidbody());
    ExpectNear(theirs[0].contacts[0].normal, {0, -1, 0}, 0.01f);
    EXPECT_EQ(theirs[0].contacts[0].thisCollider, floor);
    EXPECT_LT(theirs[0].relativeVelocity.y, -5.0f);

    // Lifted clear and dropped again: a new contact.
    ball->transform->SetPosition({0, 1, 0});
    // Moving the transform is not relied on to stop the body; clearing the velocity makes the
    // second drop start from rest.
    ball->attachedRigidbody()->SetVelocity({});
    Frames(120);
    EXPECT_EQ(mine.size(), 2u);
    EXPECT_EQ(theirs.size(), 2u);
}

TEST_F(Events, TriggersReportEachEntryOnceOnBothSides) {
    struct Case {
        const char* what;
        bool triggerOnBody;  // else a static trigger volume in the ball's way
    };
    for (Case c : {Case{"static volume", false}, Case{"trigger riding a body", true}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one test, and the fixture sets up only once per test, so the world is
        // rebuilt by hand to keep the first case's objects out of the second.
        engine.reset();
        SetUp();
        auto* floor = Floor();
        auto* ball = Ball("Ball", {0, 3, 0}, 0.25f);
        log(ball->gameObject);
        Collider* volume = nullptr;
        if (c.triggerOnBody) {
            ball->isTrigger = true;  // the body is all trigger: it passes through the floor
            volume = ball;
        } else {
            // Spans 1.25 to 1.75, between the ball's start and the floor, so the ball must pass
            // through it before landing.
            volume = Box("Bucket", {0, 1.5f, 0}, {1, 0.5f, 1});
            volume->isTrigger = true;
            log(volume->gameObject);
        }
        Frames(90);
        if (c.triggerOnBody) {
            EXPECT_LT(ball->transform->position().y, -0.5f) << "a trigger does not push";
            // One trigger in the pair is enough: the solid floor gets the trigger callback too,
            // and no collision.
            ASSERT_EQ(LogOf(floor)->triggers.size(), 1u);
            EXPECT_EQ(LogOf(floor)->triggers[0], ball);
            ASSERT_EQ(LogOf(ball)->triggers.size(), 1u);
            EXPECT_EQ(LogOf(ball)->triggers[0], floor);
            EXPECT_TRUE(LogOf(floor)->collisions.empty());
        } else {
            ExpectNear(ball->transform->position(), {0, 0.25f, 0}, 0.02f);
            ASSERT_EQ(LogOf(volume)->triggers.size(), 1u);
            EXPECT_EQ(LogOf(volume)->triggers[0], ball);
            ASSERT_EQ(LogOf(ball)->triggers.size(), 1u);
            EXPECT_EQ(LogOf(ball)->triggers[0], volume);
            EXPECT_TRUE(LogOf(volume)->collisions.empty());
            EXPECT_EQ(LogOf(ball)->collisions.size(), 1u) << "only the floor is a solid contact";
        }
    }
}

// A bomb that blows (hides itself) at its first ball.
class Bomb : public Component {
public:
    int blasts = 0;
    void OnCollisionEnter(const Collision& c) override {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that accepts both BallL and BallR.
        if (c.gameObject->name.rfind("Ball", 0) != 0) return;
        ++blasts;
        gameObject->SetActive(false);
    }
};

TEST_F(Events, TwoBallsOnOneBombInOneStep) {
    auto* bomb = Box("Bomb", {0, 0, 0}, {2, 0.2f, 1});
    auto* b = bomb->gameObject->AddComponent<Bomb>();
    // Equal heights and sizes make both balls land in the same step, so the second contact is
    // already waiting when the first hides the bomb.
    auto* left = Ball("BallL", {-0.5f, 1, 0}, 0.2f);
    auto* right = Ball("BallR", {0.5f, 1, 0}, 0.2f);
    log(left->gameObject);
    log(right->gameObject);
    Frames(60);
    EXPECT_EQ(b->blasts, 1) << "the hidden bomb hears nothing more";
    // Hiding the bomb silences only the bomb; each ball still hears of its own contact.
    EXPECT_EQ(LogOf(left)->collisions.size(), 1u);
    EXPECT_EQ(LogOf(right)->collisions.size(), 1u);
    EXPECT_LT(left->transform->position().y, 0) << "with the bomb gone the balls fall on";
}

// A handler that destroys the other object outright: the callbacks still queued for it are
// dropped, nothing reads freed memory.
class Crusher : public Component {
public:
    int crushed = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++crushed;
        // The other object is gone once this returns, so nothing in the handler may use
        // c.gameObject afterwards.
        gameObject->world()->DestroyImmediate(c.gameObject);
    }
};

TEST_F(Events, AHandlerMayDestroyTheOtherSideAtOnce) {
    auto* press = Box("Press", {0, 0, 0}, {3, 0.2f, 1});
    auto* crusher = press->gameObject->AddComponent<Crusher>();
    // The balls carry logs so that each has a callback of its own that may still be queued when it
    // is destroyed. At 1 m apart with radius 0.2 they do not touch each other.
    for (float x : {-1.0f, 0.0f, 1.0f}) log(Ball("Ball", {x, 0.5f, 0}, 0.2f)->gameObject);
    Frames(60);
    EXPECT_EQ(crusher->crushed, 3);
    // All three share the name, so finding none means that every one was destroyed.
    EXPECT_EQ(world().Find("Ball"), nullptr);
    // The ray ends at 5 - 4.8 = 0.2, just above the press's top at 0.1; a ball left lying there
    // would reach up to 0.5 and be hit.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.8f)) << "only the press is left below";
}

TEST_F(Events, IgnoredLayerPairsNeitherTouchNorTrigger) {
    auto* floor = Floor();
    floor->gameObject->layer = 9;
    auto* ball = Ball("Ball", {0, 1, 0}, 0.25f);
    ball->gameObject->layer = 8;
    log(ball->gameObject);
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, as the order of a pair must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Frames(60);
    EXPECT_LT(ball->transform->position().y, -0.5f);
    EXPECT_TRUE(LogOf(ball)->collisions.empty());
    EXPECT_TRUE(LogOf(floor)->collisions.empty());
    // The matrix does not filter queries; masks do.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(Events, NoStepsWhileGameTimeStandsStill) {
    auto* ball = Ball("Ball", {0, 1, 0}, 0.25f);
    auto* sys = engine->GetSystem<PhysicsSystem>();
    Time::timeScale = 0;
    long long before = sys->stepCount();
    Frames(30);
    EXPECT_EQ(sys->stepCount(), before);
    ExpectNear(ball->transform->position(), {0, 1, 0});
    // The checks above do not end the test when they fail, so this line is still reached and the
    // global scale does not stay at zero.
    Time::timeScale = 1;
    Frames(2);
    EXPECT_GT(sys->stepCount(), before);
    EXPECT_LT(ball->transform->position().y, 1);
}

}  // namespace
