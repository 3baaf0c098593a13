#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

class Bodies : public PhysicsTest {};

TEST_F(Bodies, FallUnderGravityAndWriteTheirPoseBack) {
    auto* ball = Ball("Ball", {0, 100, 0}, 0.5f);
    Frames(90);  // one second of fixed steps
    float t = 90 * Time::fixedDeltaTime;
    // The stepper integrates velocity first, then position: a little more than g t^2 / 2.
    float expectedDrop = 0.5f * 9.81f * t * t;
    float drop = 100 - ball->transform->position().y;
    EXPECT_NEAR(drop, expectedDrop, 0.02f * expectedDrop);
    Rigidbody* rb = ball->attachedRigidbody();
    EXPECT_NEAR(rb->velocity().y, -9.81f * t, 0.05f);
    ExpectNear(rb->position(), ball->transform->position());

    // No gravity: it keeps its velocity; moving the transform places the body there.
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    ball->transform->SetPosition({0, 50, 0});
    Frames(90);
    ExpectNear(ball->transform->position(), {1, 50, 0}, 0.02f);
}

TEST_F(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedVx;  // for 4 units on a 2 kg body over one step
    };
    const float dt = Time::fixedDeltaTime;
    const Case cases[] = {
        {ForceMode::Force, 4 / 2.0f * dt},
        {ForceMode::Acceleration, 4 * dt},
        {ForceMode::Impulse, 4 / 2.0f},
        {ForceMode::VelocityChange, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.mode)));
        auto* ball = Ball(std::string(EnumName(c.mode)), {0, 0, 0}, 0.5f, 2);
        Rigidbody* rb = ball->attachedRigidbody();
        rb->useGravity = false;
        Frames(1);
        rb->AddForce({4, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3f);
        Frames(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3f) << "a force lasts one step";
        ball->gameObject->SetActive(false);
    }
}

TEST_F(Bodies, ImpulseAtAPointPushesAndSpins) {
    auto* o = Object("Pinata", {0, 0, 0});
    o->AddComponent<BoxCollider>()->size = {2, 1, 1};
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 10;
    rb->useGravity = false;
    Frames(1);
    rb->SetVelocity({});
    // Pushed along +z at its +x end: it moves along +z and turns about -y.
    rb->AddForceAtPosition({0, 0, 5}, {1, 0, 0}, ForceMode::Impulse);
    ExpectNear(rb->velocity(), {0, 0, 0.5f}, 1e-4f);
    Vec3 w = rb->angularVelocity();
    EXPECT_LT(w.y, -0.1f);
    EXPECT_NEAR(w.x, 0, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f);
    // A box 2 x 1 x 1 of 10 kg: I_yy = m (x^2 + z^2) / 12 = 4.1667; w = r x J / I.
    EXPECT_NEAR(w.y, -5.0f / (10 * (4 + 1) / 12.0f), 0.02f);
    Frames(45);
    EXPECT_GT(o->transform.position().z, 0.2f);
    EXPECT_GT(Quat::Angle(o->transform.rotation(), Quat::Identity()), 10.0f);
}

TEST_F(Bodies, ABodyAddedAtRunTimeTakesItsCollidersAlong) {
    // A piece hanging still as static geometry: a root with a collider and a child collider.
    auto* piece = Object("Piece", {0, 5, 0});
    piece->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
    auto* part = Box("Part", {2, 5, 0}, {1, 0.2f, 1}, &piece->transform);
    RaycastHit hit;
    Frames(30);
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider, part);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(piece->transform.position().y, 5, 1e-5f) << "static colliders do not fall";

    // It breaks loose.
    auto* rb = piece->AddComponent<Rigidbody>();
    rb->mass = 10;
    EXPECT_EQ(part->attachedRigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &piece->transform) << "a hit names the body's transform";
    Frames(45);
    float y = piece->transform.position().y;
    EXPECT_LT(y, 4.5f);
    EXPECT_NEAR(part->transform->position().y, y, 1e-3f) << "the child moves with the body";
    // Its centre of mass is between the two colliders.
    ExpectNear(rb->worldCenterOfMass(), piece->transform.TransformPoint({1, 0, 0}), 1e-3f);
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_NEAR(hit.point.y, y + 0.1f, 2e-3f) << "queries see where the body is now";

    // Removing the body leaves the colliders static where they are.
    world().Destroy(rb);
    Frames(1);
    EXPECT_EQ(part->attachedRigidbody(), nullptr);
    float still = piece->transform.position().y;
    Frames(30);
    EXPECT_EQ(piece->transform.position().y, still);
}

TEST_F(Bodies, KinematicBodiesMoveWherePutAndPushOthers) {
    auto* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 4});
    (void)floor;
    auto* pusher = Object("Pusher", {-3, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    Frames(30);
    for (int i = 0; i < 90; ++i) {
        rb->MovePosition(pusher->transform.position() + Vec3{4.0f / 90, 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(pusher->transform.position().x, 1, 1e-3f);
    EXPECT_NEAR(pusher->transform.position().y, 0.5f, 1e-5f) << "kinematic bodies ignore gravity";
    EXPECT_GT(ball->transform->position().x, 1.5f) << "the ball was pushed ahead";
}

// A ball asleep on a pin falls once the pin is cut (hidden), and a pin moved under a sleeping
// ball carries on holding it where it now is.
TEST_F(Bodies, SleepingBodiesWakeWhenWhatHoldsThemChanges) {
    auto* pin = Box("Pin", {0, 0, 0}, {2, 0.05f, 1});
    auto* ball = Ball("Ball", {0, 0.5f, 0}, 0.2f);
    Frames(400);
    ASSERT_TRUE(ball->attachedRigidbody()->IsSleeping());
    float rest = ball->transform->position().y;
    EXPECT_NEAR(rest, 0.225f, 0.01f);

    pin->transform->SetPosition({0, -0.3f, 0});
    Frames(60);
    EXPECT_NEAR(ball->transform->position().y, rest - 0.3f, 0.01f) << "it followed the moved pin down";

    pin->gameObject->SetActive(false);
    Frames(30);
    EXPECT_LT(ball->transform->position().y, rest - 0.6f) << "with the pin gone it falls";
}

TEST_F(Bodies, FastSmallBallsStopOnThinPinsAndFrozenAxesHold) {
    // A small ball, as fast as a drop from the top of the screen, moves more than its size and
    // the pin's thickness together in one step at 90 Hz.
    Box("Pin", {0, 0, 0}, {3, 0.06f, 3});
    auto* ball = Ball("Ball", {0, 0.3f, 0}, 0.05f);
    Rigidbody* rb = ball->attachedRigidbody();
    rb->freezePositionX = true;
    rb->SetVelocity({4, -16, 1});
    Frames(120);
    EXPECT_GT(ball->transform->position().y, 0.0f) << "the ball came through the pin";
    EXPECT_NEAR(ball->transform->position().x, 0.0f, 1e-4f) << "the frozen axis moved";
    // Pushed along the pin, it moves along it and still not across.
    float z = ball->transform->position().z;
    rb->SetVelocity({3, 0, 2});
    Frames(10);
    EXPECT_GT(ball->transform->position().z - z, 0.05f) << "the free axes still move";
    EXPECT_NEAR(ball->transform->position().x, 0.0f, 1e-4f);

    // Unfrozen, the same push moves it along x again.
    rb->freezePositionX = false;
    rb->SetVelocity({2, 0, 0});
    Frames(10);
    EXPECT_GT(ball->transform->position().x, 0.05f);
}

}  // namespace
