#include "game/cutting/BandTail.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/time/Time.h"

namespace twang {

ENG_COMPONENT(BandTail);

void BandTail::Describe(eng::Describer& d) {
    d.field("curveY", curveY);
    d.field("maxStretch", maxStretch);
}

eng::MeshFilter* BandTail::Strip() {
    if (!strip_) {
        eng::Transform* parent = transform->parent();
        if (parent && parent->childCount() > 1) strip_ = parent->GetChild(1)->gameObject()->GetComponent<eng::MeshFilter>();
    }
    return strip_;
}

void BandTail::Reset() {
    curveY = 0;
    maxStretch = 0;
    age_ = 0;
    bend_ = 0;
    if (eng::MeshFilter* f = Strip(); f && f->bend() != 0) f->SetBend(0);
}

void BandTail::OnSpawn() { Reset(); }

void BandTail::Update() {
    if (maxStretch <= 0 && bend_ == curveY) return;
    float dt = eng::Time::deltaTime;
    age_ += dt;
    // Ease towards the curl, plus a damped ripple that dies out in about half a second.
    bend_ += (curveY - bend_) * std::fmin(1.0f, dt * 14.0f);
    float wobble = maxStretch > 0 ? maxStretch * 300.0f * std::sin(age_ * 28.0f) * std::exp(-age_ * 7.0f) : 0.0f;
    if (std::fabs(curveY - bend_) < 0.05f && std::fabs(wobble) < 0.05f) {
        bend_ = curveY;
        wobble = 0;
        maxStretch = 0;  // settled: nothing to rebuild any more
    }
    if (eng::MeshFilter* f = Strip()) f->SetBend(bend_ + wobble);
}

}  // namespace twang
