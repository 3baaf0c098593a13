#include "engine/ui/WorldText.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Pool.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace eng {

ENG_COMPONENT(WorldText);

namespace {
// The share of its life a rising label spends fading out.
constexpr float kFadeShare = 0.4f;
}  // namespace

void WorldText::Describe(Describer& d) {
    d.field("text", text);
    d.field("rise", rise);
    d.field("lifetime", lifetime);
    d.Require("lifetime", lifetime >= 0, "must not be negative");
}

void WorldText::OnEnable() {
    // A pooled label comes back at a new spot: its life starts again from there.
    start_ = transform->position();
    age_ = 0;
    if (text) {
        if (alpha_ < 0) alpha_ = text->color.a;
        Color c = text->color;
        c.a = alpha_;
        text->color = c;
    }
    Place();
}

void WorldText::SetText(std::string_view value) {
    if (text) text->text = std::string(value);
}

const std::string& WorldText::value() const {
    static const std::string kNone;
    return text ? text->text : kNone;
}

Vec3 WorldText::anchor() const {
    if (lifetime <= 0) return transform->position();
    return start_ + Vec3{0, rise * age_, 0};
}

void WorldText::LateUpdate() {
    if (lifetime > 0) {
        age_ += Time::deltaTime;
        if (text) {
            float left = 1 - std::clamp(age_ / lifetime, 0.0f, 1.0f);
            Color c = text->color;
            c.a = alpha_ * std::min(1.0f, left / kFadeShare);
            text->color = c;
        }
        if (age_ >= lifetime) {
            // The whole pooled label goes back (its text may sit on a child of what was spawned).
            if (SceneObject* spawned = ObjectPool::InstanceOf(gameObject))
                ObjectPool::Despawn(spawned);
            else
                gameObject->SetActive(false);
            return;
        }
    }
    Place();
}

void WorldText::Place() {
    Camera* cam = Camera::main;
    if (!text || !cam) return;
    Vec3 s = cam->WorldToScreenPoint(anchor());
    // Behind the camera a projection lands mirrored on the screen: nothing is shown instead.
    bool visible = s.z > 0;
    if (text->enabled() != visible) text->SetEnabled(visible);
    if (!visible) return;
    text->transform->SetPositionAndRotation({s.x, s.y, 0}, Quat::Identity());
}

}  // namespace eng
