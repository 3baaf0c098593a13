/*
 * Chooses one of the enabled virtual cameras and moves the main camera to its pose, blending when
 * the choice changes. Components list themselves on enable and leave on disable or destruction;
 * UpdateBrain, called once per frame before LateUpdate with unscaled time, picks the live one, has
 * it compute its pose and writes the result to the main camera. The list and the blend state are
 * global, shared by all instances.
 */
#include "engine/render/VirtualCamera.h"

#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace eng {

ENG_COMPONENT(VirtualCamera);

namespace {
// Holds plain pointers it does not own, so each component must be off the list before its memory
// goes.
std::vector<VirtualCamera*>& List() {
    static std::vector<VirtualCamera*> list;
    return list;
}
uint64_t gStamp = 0;

// What the main camera is doing between frames.
struct Brain {
    uint64_t cameraId = 0;  // the main camera this state belongs to
    VirtualCamera* current = nullptr;
    bool driven = false;  // a virtual camera has placed this camera before
    bool blending = false;
    float t = 0, duration = 0;
    Vec3 fromPosition;
    Quat fromRotation;
    float fromFov = 60;
};
Brain gBrain;

// Flat at both ends, so a blend starts and stops gently: 0.25 gives 0.156, 0.5 gives 0.5.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

VirtualCamera::~VirtualCamera() { Unlist(); }

void VirtualCamera::Describe(Describer& d) {
    d.field("Priority", Priority);
    d.field("Follow", Follow);
    d.field("LookAt", LookAt);
    d.field("followOffset", followOffset);
    d.field("lookAtOffset", lookAtOffset);
    d.field("fieldOfView", fieldOfView);
    d.field("blendTime", blendTime);
    d.field("followDamping", followDamping);
}

float VirtualCamera::aspect() const {
    if (Camera* c = Camera::main()) return c->aspect();
    return static_cast<float>(std::max(1, Screen::width)) / static_cast<float>(std::max(1, Screen::height));
}

// The highest Priority wins; among equals, the one enabled last. Stamps are unique, so list order
// does not matter.
VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : List())
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->enabledStamp_ > best->enabledStamp_))
            best = v;
    return best;
}

std::span<VirtualCamera* const> VirtualCamera::All() { return List(); }
bool VirtualCamera::isBlending() { return gBrain.blending; }

void VirtualCamera::OnEnable() {
    enabledStamp_ = ++gStamp;
    // The next pose goes straight to its target instead of gliding from where the camera was
    // before it was disabled.
    hasDampedPosition_ = false;
    if (listed_) return;
    listed_ = true;
    List().push_back(this);
}
void VirtualCamera::OnDisable() { Unlist(); }
void VirtualCamera::OnDestroy() { Unlist(); }
void VirtualCamera::Unlist() {
    // Brain compares by address, so a stale pointer could match a new camera created in the same
    // place and skip its blend.
    if (gBrain.current == this) gBrain.current = nullptr;
    if (!listed_) return;
    listed_ = false;
    std::erase(List(), this);
}

Transform* VirtualCamera::Alive(Transform*& target, Transform*& seen, uint64_t& id) {
    if (!target) return nullptr;
    if (target != seen) {
        // Newly assigned: the object is alive now; remember who it is.
        seen = target;
        id = target->gameObject()->id();
    } else if (gameObject->world()->FindById(id) != target->gameObject()) {
        // Gone since: never touch the pointer again.
        target = seen = nullptr;
        return nullptr;
    }
    return target->gameObject()->destroyed() ? nullptr : target;
}

void VirtualCamera::ComputePose(float dt, Vec3& position, Quat& rotation) {
    position = transform->position();
    rotation = transform->rotation();
    Transform* follow = Alive(Follow, followSeen_, followId_);
    Transform* lookAt = Alive(LookAt, lookAtSeen_, lookAtId_);
    if (follow) {
        // An offset left unset is taken once from the current placement: camera at (0, 5, -10) and
        // target at (0, 0, 2) give (0, 5, -12).
        if (followOffset.x == kUnset) followOffset = position - follow->position();
        Vec3 target = follow->position() + followOffset;
        if (followDamping > 0 && hasDampedPosition_) {
            // The exponential makes the glide independent of frame rate: two half steps close as
            // much of a fixed gap as one whole step. With damping 0.5 and dt 1/60, k is about
            // 0.095.
            float k = 1.0f - std::exp(-dt * 3.0f / followDamping);  // ~95% of the gap per `followDamping`
            position = Vec3::Lerp(dampedPosition_, target, k);
        } else {
            position = target;
        }
        dampedPosition_ = position;
        hasDampedPosition_ = true;
    }
    if (lookAt) {
        Vec3 d = lookAt->position() + lookAtOffset - position;
        // With the camera practically on its target there is no direction to look in, so the old
        // rotation stays.
        if (d.SqrLength() > 1e-10f) rotation = Quat::LookRotation(d, Vec3::Up());
    }
    transform->SetPositionAndRotation(position, rotation);
}

void VirtualCamera::UpdateBrain(float dt) {
    Camera* cam = Camera::main();
    if (!cam) {
        gBrain = {};
        return;
    }
    // A new main camera starts with `driven` false, so its first pose is a cut, not a blend.
    if (gBrain.cameraId != cam->gameObject->id()) {
        gBrain = {};
        gBrain.cameraId = cam->gameObject->id();
    }
    VirtualCamera* live = Live();
    if (!live) {
        // Nobody drives the camera; whoever goes live next blends in from where it stands.
        gBrain.blending = false;
        gBrain.current = nullptr;
        return;
    }
    if (live != gBrain.current) {
        bool blend = gBrain.driven && live->blendTime > 0;
        gBrain.current = live;
        gBrain.blending = blend;
        gBrain.t = blend ? 0.0f : 1.0f;
        gBrain.duration = live->blendTime;
        // Taken from the real camera, so a switch in the middle of a blend carries on from the
        // pose on screen without a jump.
        gBrain.fromPosition = cam->transform->position();
        gBrain.fromRotation = cam->transform->rotation();
        gBrain.fromFov = cam->fieldOfView;
    }
    Vec3 p;
    Quat q;
    // Posed on every frame of a blend too, so the end point follows a moving target.
    live->ComputePose(dt, p, q);
    float fov = live->fieldOfView;
    if (gBrain.blending) {
        // With duration 2 and dt 0.5, the first step gives t = 0.25 and s = 0.156. The cap at 1
        // makes the last step land exactly on the live pose.
        gBrain.t = std::min(1.0f, gBrain.t + (gBrain.duration > 0 ? dt / gBrain.duration : 1.0f));
        float s = Ease(gBrain.t);
        p = Vec3::Lerp(gBrain.fromPosition, p, s);
        q = Quat::Slerp(gBrain.fromRotation, q, s);
        fov = Lerp(gBrain.fromFov, fov, s);
        if (gBrain.t >= 1.0f) gBrain.blending = false;
    }
    cam->transform->SetPositionAndRotation(p, q);
    cam->fieldOfView = fov;
    gBrain.driven = true;
}

}  // namespace eng
