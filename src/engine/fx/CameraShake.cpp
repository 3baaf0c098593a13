#include "engine/fx/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace eng {

ENG_COMPONENT(CameraShake);

void CameraShake::Describe(Describer& d) {
    d.field("amplitude", amplitude);
    d.field("duration", duration);
    d.field("frequency", frequency);
    d.field("punch", punch);
}

Camera* CameraShake::Target() {
    // The camera on this object, else the main one.
    if (Camera* own = gameObject->GetComponent<Camera>()) return own;
    return Camera::main;
}

void CameraShake::Play(float strength) {
    if (duration <= 0) return;
    float s = std::max(0.0f, strength);
    if (left_ > 0 && strength_ * (left_ / duration) > s) return;
    strength_ = s;
    left_ = duration;
}

void CameraShake::Update() {
    if (left_ <= 0) return;
    Camera* cam = Target();
    left_ = std::max(0.0f, left_ - Time::unscaledDeltaTime);
    if (!cam) return;
    float u = 1.0f - left_ / duration;  // 0 at the hit, 1 settled
    float t = u * duration;
    float fade = (1.0f - u) * (1.0f - u);
    float a = amplitude * strength_ * fade;
    constexpr float kTau = 6.2831853f;
    // Two frequencies apart by an odd ratio, so the wobble does not trace a line.
    cam->shake = {a * std::sin(kTau * frequency * t), a * 0.8f * std::sin(kTau * frequency * 1.37f * t + 1.3f), 0};
    // The snap: in within the first fifth, eased back out over the rest.
    float snap = u < 0.2f ? u / 0.2f : (1.0f - (u - 0.2f) / 0.8f) * (1.0f - (u - 0.2f) / 0.8f);
    cam->zoomPunch = punch * strength_ * snap;
    if (left_ <= 0) {
        cam->shake = {};
        cam->zoomPunch = 0;
    }
}

void CameraShake::OnDisable() {
    if (left_ <= 0) return;
    left_ = 0;
    if (Camera* cam = Target()) {
        cam->shake = {};
        cam->zoomPunch = 0;
    }
}

}  // namespace eng
