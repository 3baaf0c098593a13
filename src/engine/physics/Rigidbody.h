#pragma once
// A body moved by the physics simulation. The colliders on its object and on children without a
// body of their own make up its shape; its centre of mass is the volume-weighted centre of those
// shapes. After every physics step a moving body writes its pose back to its transform; moving
// the transform by code teleports the body (velocity kept).
//
// Settings (mass, drag, useGravity, isKinematic ...) are plain fields, applied before the next
// step. Forces of mode Force and Acceleration act over the next fixed step; Impulse and
// VelocityChange change the velocity at once.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"

namespace eng {

namespace detail {
struct BodyState;
class PhysicsScene;
}  // namespace detail

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;  // per second: velocity shrinks by 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved only by MovePosition/MoveRotation or its transform
    bool freezeRotation = false;
    // Locks movement along world axes: a ball rolling in a flat puzzle stays in its plane however
    // it is knocked.
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;

    void Describe(Describer& d);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world space
    void SetAngularVelocity(Vec3 w);
    // Velocity of the body's material at a world point (linear plus spin).
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    Vec3 worldCenterOfMass() const;

    // The body's own pose (the object's position and rotation as physics knows them).
    Vec3 position() const;
    Quat rotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `center` with `force` at the body's nearest point, falling off to 0 at
    // `radius`; `upwardsModifier` lifts the push origin below the body.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body to a pose during the next step. A kinematic body sweeps there and pushes
    // what is in the way; a dynamic one is placed there.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsScene;
    friend struct detail::BodyState;
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace eng
