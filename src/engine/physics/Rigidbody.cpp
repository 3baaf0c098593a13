/*
 * Puts a scene object under Bullet simulation and gives game code one interface whether or not its
 * body is in a world. Calls go through Live(), which yields the Bullet body only while the state
 * says it is in a world; otherwise velocities are kept as pending values and poses come from the
 * transform. Enabling and disabling the component adds it to and removes it from the physics
 * scene. Changes to motion wake the body, since Bullet does not integrate a sleeping one.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsScene.h"

namespace eng {

using detail::FromBt;
using detail::ToBt;

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) { state_->rb = this; }

Rigidbody::~Rigidbody() {
    // Runs while state_ still exists, so the scene can drop its reference before the back pointer
    // in rb dangles.
    if (state_->scene) state_->scene->ForgetBody(this);
}

void Rigidbody::Describe(Describer& d) {
    d.field("mass", mass);
    d.field("drag", drag);
    d.field("angularDrag", angularDrag);
    d.field("useGravity", useGravity);
    d.field("isKinematic", isKinematic);
    d.field("freezeRotation", freezeRotation);
    d.field("freezePositionX", freezePositionX);
    d.field("freezePositionY", freezePositionY);
    d.field("freezePositionZ", freezePositionZ);
}

void Rigidbody::OnEnable() {
    if (auto* scene = detail::PhysicsScene::Current()) scene->AddBody(this);
}

void Rigidbody::OnDisable() {
    // Uses the scene stored in the state, not Current(), which may differ or be null by now.
    if (state_->scene) state_->scene->RemoveBody(this);
}

namespace {
// The Bullet body while this component is in a world.
btRigidBody* Live(const detail::BodyState& s) { return s.inWorld ? s.body.get() : nullptr; }
}  // namespace

Vec3 Rigidbody::velocity() const {
    if (auto* b = Live(*state_)) return FromBt(b->getLinearVelocity());
    return state_->pendingVelocity;
}

void Rigidbody::SetVelocity(Vec3 v) {
    // A frozen axis holds against code too, not only against forces.
    if (freezePositionX) v.x = 0;
    if (freezePositionY) v.y = 0;
    if (freezePositionZ) v.z = 0;
    // Stored even for a live body, after the frozen axes are zeroed.
    state_->pendingVelocity = v;
    if (auto* b = Live(*state_)) {
        b->setLinearVelocity(ToBt(v));
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (auto* b = Live(*state_)) return FromBt(b->getAngularVelocity());
    return state_->pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    state_->pendingAngularVelocity = w;
    if (auto* b = Live(*state_)) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
    // Bullet expects an offset from the centre of mass in world axes, not a world point, and adds
    // the spin's contribution there.
    if (auto* b = Live(*state_)) return FromBt(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
    return state_->pendingVelocity;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (auto* b = Live(*state_)) return FromBt(b->getCenterOfMassPosition());
    return transform->TransformPoint(FromBt(state_->com));
}

Vec3 Rigidbody::position() const {
    // A Bullet body's origin is its centre of mass, so the object's own pose is asked for instead.
    if (Live(*state_)) return FromBt(state_->ObjectPose().getOrigin());
    return transform->position();
}

Quat Rigidbody::rotation() const {
    if (Live(*state_)) return FromBt(state_->ObjectPose().getRotation());
    return transform->rotation();
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    auto* b = Live(*state_);
    // The floor keeps the division below finite when mass is zero.
    float m = std::max(mass, 1e-6f);
    // Outside a world only instantaneous modes count: an impulse of 6 on mass 2 adds 3 to the
    // pending velocity. Force and Acceleration need a time step to act over, so they are dropped.
    if (!b) {
        if (mode == ForceMode::Impulse)
            state_->pendingVelocity += f / m;
        else if (mode == ForceMode::VelocityChange)
            state_->pendingVelocity += f;
        return;
    }
    if (isKinematic) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(f * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f));
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    auto* b = Live(*state_);
    if (!b) {
        AddForce(f, mode);
        return;
    }
    if (isKinematic) return;
    b->activate(true);
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * m), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass cancels Bullet's division by it, so the linear velocity changes by f
            // while the offset still adds spin.
            b->applyImpulse(ToBt(f * m), rel);
            break;
    }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    auto* b = Live(*state_);
    if (!b) {
        if (mode == ForceMode::VelocityChange) state_->pendingAngularVelocity += t;
        return;
    }
    if (isKinematic) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            // The angular factor is multiplied per axis, so an axis with factor 0 gains no spin.
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
            break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration whatever the body's inertia.
            btMatrix3x3 inv = b->getInvInertiaTensorWorld();
            // A body that cannot rotate has a zero inverse inertia, which cannot be inverted.
            // Otherwise torque is inertia times acceleration: an inverse of 0.5 on each axis turns
            // 3 into a torque of 6.
            if (std::fabs(inv.determinant()) < 1e-12f) break;
            b->applyTorque(inv.inverse() * ToBt(t));
            break;
        }
    }
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
    Vec3 com = worldCenterOfMass();
    // Lowering the origin tilts the push upwards; range and falloff still use the real centre.
    Vec3 origin = center - Vec3::Up() * upwardsModifier;
    Vec3 d = com - origin;
    float dist = (com - center).Length();
    if (radius > 0 && dist > radius) return;
    // Linear falloff: force 100 at distance 4 with radius 10 gives 60, and 0 at the edge. A radius
    // of zero or less means full force at any distance.
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // A body sitting on the origin has no direction to normalize, so it goes straight up.
    Vec3 dir = d.SqrLength() > 1e-12f ? d.Normalized() : Vec3::Up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vec3 p) {
    // Only records a request; the pose is unchanged on return, and a later call overwrites the
    // target.
    state_->hasMovePosition = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(Quat q) {
    state_->hasMoveRotation = true;
    state_->moveRotation = q.Normalized();
}

bool Rigidbody::IsSleeping() const {
    auto* b = Live(*state_);
    // A body outside a world counts as not sleeping.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (auto* b = Live(*state_); b && !isKinematic) {
        // Velocities are cleared first so the body does not resume its old motion when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (auto* b = Live(*state_)) b->activate(true);
}

ENG_COMPONENT(Rigidbody);

}  // namespace eng
