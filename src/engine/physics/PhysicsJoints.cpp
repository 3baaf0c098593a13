// The joints side of the physics scene: Bullet constraints made and dropped as the bodies they
// hold come and go.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsScene.h"

namespace eng::detail {

namespace {

// A frame in a body's own (centre-of-mass) space for a world pose.
btTransform InBody(const btRigidBody& body, const btTransform& world) {
    return body.getWorldTransform().inverse() * world;
}

}  // namespace

void PhysicsScene::AddJoint(Joint* j) {
    JointState& s = *j->state_;
    if (s.scene) return;
    s.scene = this;
    joints_.push_back(&s);
}

void PhysicsScene::RemoveJoint(Joint* j) {
    JointState& s = *j->state_;
    if (s.scene != this) return;
    DropConstraint(s);
    std::erase(joints_, &s);
    s.scene = nullptr;
}

void PhysicsScene::DropConstraint(JointState& j) {
    if (!j.constraint) return;
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    // The bodies keep moving as they were; wake them so a released one falls at once.
    if (j.a && j.a->body) j.a->body->activate(true);
    if (j.b && j.b->body) j.b->body->activate(true);
    j.a = j.b = nullptr;
}

void PhysicsScene::DropConstraintsOf(const BodyState* b) {
    for (JointState* j : joints_)
        if (j->constraint && (j->a == b || j->b == b)) DropConstraint(*j);
}

void PhysicsScene::MakeConstraint(JointState& j, BodyState& a, BodyState* b) {
    Joint& joint = *j.joint;
    btRigidBody& bodyA = *a.body;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    const Transform& t = *joint.transform;
    // The joint's frame in the world: at the anchor, turned as the object is, with the hinge
    // axis along its x.
    Vec3 axis = t.TransformDirection(joint.axis.SqrLength() > 1e-12f ? joint.axis.Normalized() : Vec3{1, 0, 0});
    btTransform frame(ToBt(t.rotation()), ToBt(t.TransformPoint(joint.anchor)));
    btTransform inA = InBody(bodyA, frame);
    btTransform inB = b ? InBody(bodyB, frame) : frame;
    switch (joint.kind) {
        case JointKind::Point:
            j.constraint = b ? std::make_unique<btPoint2PointConstraint>(bodyA, bodyB, inA.getOrigin(), inB.getOrigin())
                             : std::make_unique<btPoint2PointConstraint>(bodyA, inA.getOrigin());
            break;
        case JointKind::Hinge: {
            btVector3 axisA = bodyA.getWorldTransform().getBasis().transpose() * ToBt(axis);
            btVector3 axisB = b ? bodyB.getWorldTransform().getBasis().transpose() * ToBt(axis) : ToBt(axis);
            j.constraint =
                b ? std::make_unique<btHingeConstraint>(bodyA, bodyB, inA.getOrigin(), inB.getOrigin(), axisA, axisB)
                  : std::make_unique<btHingeConstraint>(bodyA, inA.getOrigin(), axisA);
            break;
        }
        case JointKind::Fixed:
            j.constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, inA, inB);
            break;
    }
    // The two bodies held together do not collide with each other.
    world_->addConstraint(j.constraint.get(), true);
    j.a = &a;
    j.b = b;
    j.generationA = a.generation;
    j.generationB = b ? b->generation : 0;
}

void PhysicsScene::SyncJoints() {
    // A body's state, while it is in the world.
    auto live = [](Rigidbody* rb) -> BodyState* {
        if (!rb || !rb->isActiveAndEnabled()) return nullptr;
        BodyState* b = rb->state_.get();
        return b->registered && b->inWorld ? b : nullptr;
    };
    for (JointState* j : joints_) {
        Joint& joint = *j->joint;
        BodyState* a = joint.isActiveAndEnabled() ? live(joint.GetComponent<Rigidbody>()) : nullptr;
        // A connected body that is gone (destroyed, not just out of the world) lets go too; the
        // joint never falls back to holding its body to the world.
        BodyState* b = live(joint.connectedBody.get());
        bool want = a && (!joint.connectedBody.assigned() || b) && a != b;
        // A body rebuilt (a collider added or gone) has a new centre of mass: the frames move.
        bool stale = j->constraint && (j->a != a || j->b != b || j->generationA != (a ? a->generation : 0) ||
                                       j->generationB != (b ? b->generation : 0));
        if (j->constraint && (!want || stale)) DropConstraint(*j);
        if (want && !j->constraint) MakeConstraint(*j, *a, b);
    }
}

}  // namespace eng::detail
