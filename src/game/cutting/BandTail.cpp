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
        if (parent && parent->childCount() > 1)
            strip_ = parent->GetChild(1)->gameObject()->GetComponent<eng::MeshFilter>();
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
    // Ease towards the curl, plus a damped ripple that dies out in about a third of a second
    // (then it settles for good, once it is too small to see).
    bend_ += (curveY - bend_) * std::fmin(1.0f, dt * 16.0f);
    float wobble = maxStretch > 0 ? maxStretch * 300.0f * std::sin(age_ * 30.0f) * std::exp(-age_ * 10.0f) : 0.0f;
    if (std::fabs(curveY - bend_) < 0.3f && std::fabs(wobble) < 0.3f) {
        bend_ = curveY;
        wobble = 0;
        maxStretch = 0;  // settled: nothing to rebuild any more
    }
    if (eng::MeshFilter* f = Strip()) f->SetBend(bend_ + wobble);
}

}  // namespace twang
