// Joints: a body held to the world or to another body, and let go the moment a body it holds
// leaves the world.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/Joint.h"

namespace {

class Joints : public PhysicsTest {
protected:
    // A ball at `pos` held at its top to the world (or to `to`).
    eng::Joint* Hang(eng::SphereCollider* ball, eng::Rigidbody* to = nullptr,
                     eng::JointKind kind = eng::JointKind::Point) {
        auto* j = ball->gameObject->AddComponent<eng::Joint>();
        j->kind = kind;
        j->connectedBody = to;
        j->anchor = {0, ball->radius, 0};
        return j;
    }
    eng::Vec3 At(eng::SphereCollider* c) const { return c->transform->position(); }
};

TEST_F(Joints, AHeldBallHangsAndFallsOnceItsJointGoes) {
    auto* ball = Ball("Ball", {0, 5, 0}, 0.5f);
    eng::Joint* j = Hang(ball);
    Frames(90);
    EXPECT_TRUE(j->holding());
    ExpectNear(At(ball), {0, 5, 0}, 0.02f);
    j->SetEnabled(false);
    Frames(45);
    EXPECT_FALSE(j->holding());
    EXPECT_LT(At(ball).y, 4.5f) << "it fell";
}

// A chain of two: a link held to the world, the ball held to the link. Taking the link out of
// the world (hidden or destroyed) lets the ball fall; the other joint stays harmlessly unmade.
struct CutCase {
    const char* name;
    bool destroy;
};

class ChainCut : public Joints, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ChainCut, TheBallFallsWhenTheLinkGoes) {
    auto* link = Ball("Link", {0, 6.2f, 0}, 0.2f, 0.2f);
    auto* ball = Ball("Ball", {0, 5.5f, 0}, 0.5f);
    Hang(link);
    eng::Joint* held = Hang(ball, link->gameObject->GetComponent<eng::Rigidbody>());
    Frames(90);
    ASSERT_TRUE(held->holding());
    EXPECT_GT(At(ball).y, 5.3f) << "the chain holds the ball up";
    if (GetParam().destroy)
        world().Destroy(link->gameObject);
    else
        link->gameObject->SetActive(false);
    Frames(45);
    EXPECT_FALSE(held->holding());
    EXPECT_LT(At(ball).y, 4.5f);
}

INSTANTIATE_TEST_SUITE_P(Links, ChainCut, ::testing::Values(CutCase{"Hidden", false}, CutCase{"Destroyed", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Joints, AFixedJointCarriesTheOtherBodyAlongAsItFalls) {
    auto* a = Ball("A", {0, 5, 0}, 0.3f);
    auto* b = Ball("B", {0, 5, 1}, 0.3f);
    b->gameObject->GetComponent<eng::Rigidbody>()->useGravity = false;
    Hang(b, a->gameObject->GetComponent<eng::Rigidbody>(), eng::JointKind::Fixed);
    Frames(40);
    EXPECT_LT(At(a).y, 4.5f);
    EXPECT_NEAR((At(b) - At(a)).Length(), 1.0f, 0.02f) << "welded at their distance";
}

TEST_F(Joints, AHingeTurnsOnlyAboutItsAxis) {
    // A ball hanging 1 m beside its hinge on the world swings down in the plane across the axis.
    auto* ball = Ball("Ball", {0, 5, 1}, 0.2f);
    auto* j = ball->gameObject->AddComponent<eng::Joint>();
    j->kind = eng::JointKind::Hinge;
    j->anchor = {0, 0, -1};
    j->axis = {1, 0, 0};
    Frames(40);
    EXPECT_TRUE(j->holding());
    EXPECT_NEAR(At(ball).x, 0.0f, 1e-3f) << "no turn off the hinge's plane";
    EXPECT_NEAR((At(ball) - eng::Vec3{0, 5, 0}).Length(), 1.0f, 0.02f);
    EXPECT_LT(At(ball).y, 4.6f) << "it swung down";
}

}  // namespace
