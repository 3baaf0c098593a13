#pragma once
// Virtual cameras: placements the main camera can take. Of the enabled virtual cameras on active
// objects the one with the highest Priority is live (on a tie, the one enabled last); the live
// one drives the main camera's position, rotation and field of view. When another one goes
// live the main camera blends over to it in `blendTime` seconds of real time (eased at both
// ends); the first live camera of a scene takes over at once.
//
// Follow: the camera keeps `followOffset` (world space) from the target; when the offset is not
// given it is the one the camera had from the target when it first followed it.
// LookAt: the camera turns to face the target (plus `lookAtOffset`). Without either, the virtual
// camera's own transform is the placement.
//
// The render system runs the update once per frame before LateUpdate, headless too.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Describer;

class Camera;

class VirtualCamera : public Component {
public:
    int Priority = 10;
    Transform* Follow = nullptr;
    Transform* LookAt = nullptr;
    Vec3 followOffset{kUnset, kUnset, kUnset};
    Vec3 lookAtOffset{};
    float fieldOfView = 60.0f;
    float blendTime = 0.6f;      // seconds to blend in when this one goes live; 0 cuts
    float followDamping = 0.0f;  // seconds to close most of the distance to the target; 0 is rigid

    ~VirtualCamera() override;
    void Describe(Describer& d);

    bool isLive() const { return Live() == this; }
    // Width over height of the view this camera drives.
    float aspect() const;

    static VirtualCamera* Live();
    static std::span<VirtualCamera* const> All();
    // True while the main camera is between two virtual cameras.
    static bool isBlending();
    // Moves the main camera for this frame (`dt` real seconds).
    static void UpdateBrain(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr float kUnset = -1e30f;

private:
    // Where this camera wants the main camera this frame.
    void ComputePose(float dt, Vec3& position, Quat& rotation);
    void Unlist();
    // A target whose object was destroyed counts as none (and is cleared).
    Transform* Alive(Transform*& target, Transform*& seen, uint64_t& id);
    bool listed_ = false;
    Transform* followSeen_ = nullptr;
    Transform* lookAtSeen_ = nullptr;
    uint64_t followId_ = 0, lookAtId_ = 0;
    uint64_t enabledStamp_ = 0;
    bool hasDampedPosition_ = false;
    Vec3 dampedPosition_;
};

}  // namespace eng
