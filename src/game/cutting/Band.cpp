#include "game/cutting/Band.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Pool.h"
#include "engine/time/Time.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/BandTail.h"
#include "game/cutting/CutRandom.h"
#include "game/cutting/EffectsController.h"
#include "game/cutting/MaterialManager.h"
#include "game/flow/GameManager.h"
#include "game/missions/MissionManager.h"
#include "game/shared/Progress.h"

namespace twang {

ENG_COMPONENT(Band);

void Band::Describe(eng::Describer& d) {
    d.field("groundLevel", groundLevel);
    d.field("height", height);
    d.field("waveLength", waveLength);
    d.field("currentAxis", currentAxis);
}

eng::MeshRenderer* Band::bandRenderer() const {
    if (transform->childCount() < 2) return nullptr;
    return transform->GetChild(1)->gameObject()->GetComponent<eng::MeshRenderer>();
}

BandTail* Band::tail() const {
    if (transform->childCount() < 1) return nullptr;
    return transform->GetChild(0)->gameObject()->GetComponent<BandTail>();
}

void Band::ChangeMaterial(eng::Material* mat) {
    if (eng::MeshRenderer* r = bandRenderer(); r && mat) r->SetMaterial(mat);
}

void Band::Awake() { cutLevelCount_ = Progress::LEVELCOUNT; }

void Band::OnDespawn() { eng::Tween::Prepare(gameObject); }

void Band::OnSpawn() {
    started_ = false;
    cutLevelCount_ = Progress::LEVELCOUNT;
}

void Band::Update() {
    // The flight starts on the piece's first frame, after the cutter handed it the band's
    // material (a pooled piece is handed out again in the middle of a frame).
    if (started_) return;
    started_ = true;
    if (BandTail* t = tail()) t->maxStretch = 0;
    // Whatever `time` held before is overwritten here: a horizontal piece lands in 0.1 s, any
    // other in 0.4 s.
    time = currentAxis == CutRotation::Horizontal ? 0.1f : 0.4f;
    StartSequence(Parabola(height, time));
}

eng::Sequence Band::Parabola(float arcHeight, float duration) {
    MaterialManager* materials = MaterialManager::instance;
    EffectsController* fx = EffectsController::instance;
    // Under the bonus knife every band wears the gold look, and the knife pays for each cut itself
    // (by the level's band count); paying the gold band's coins too would pay every cut twice.
    if (GameManager::CurrentGameType() != GameType::BalloonPop && materials && fx && !fx->BonusKnifeInUse()) {
        eng::MeshRenderer* r = bandRenderer();
        if (r && materials->IsGold(r->material())) fx->CollectCoins(materials->goldCoins);
    }
    if (MissionManager* missions = MissionManager::instance) {
        if (GameManager::CurrentGameType() == GameType::BalloonPop) {
            missions->UpdateMissionCount(MissionType::Balloon, MissionType::Balloon, cutLevelCount_);
        } else {
            missions->UpdateMissionCount(MissionType::Rubberband, MissionType::Rubberband, cutLevelCount_);
            eng::MeshRenderer* r = bandRenderer();
            if (MaterialManager::instance && r)
                MaterialManager::instance->CheckBandColor(r->material(), cutLevelCount_);
        }
    }

    distance = static_cast<float>(RandomRange(-2, 2));
    BandFlight flight;
    flight.start = transform->position();
    flight.end = flight.start;
    flight.end.y = groundLevel;
    if (currentAxis == CutRotation::Vertical) {
        flight.end.x = flight.start.x + static_cast<float>(RandomRange(-2, 2));
        flight.end.z = flight.start.z + distance;
    } else {
        flight.end.x = flight.start.x + distance;
        flight.end.z = flight.start.z + static_cast<float>(RandomRange(-4, 4));
    }
    flight.height = arcHeight;
    flight.waveLength = waveLength;
    flight.axis = currentAxis;

    // Stretched along its length at the top of the arc, squashed for a moment where it lands: a
    // snapped band reads as elastic.
    eng::Vec3 rest = transform->localScale();
    float t = 0;
    while (t < 1.0f) {
        transform->SetPosition(flight.At(t));
        float k = std::sin(3.14159265f * std::min(t, 1.0f));
        transform->SetLocalScale({rest.x * (1 + 0.25f * k), rest.y * (1 - 0.12f * k), rest.z * (1 - 0.12f * k)});
        t += eng::Time::deltaTime / duration;
        co_await eng::NextFrame();
    }
    transform->SetPosition(flight.end);
    transform->SetEulerAngles({0, 0, -90});
    transform->SetLocalScale({rest.x * 0.85f, rest.y * 1.3f, rest.z * 1.3f});
    eng::Tween::Scale(transform, rest, 0.16f, eng::Ease::OutBack);
    if (BandTail* tl = tail()) {
        tl->curveY = static_cast<float>(RandomRange(-40, 40));
        tl->maxStretch = 0.05f;
    }
    co_await eng::Seconds(0.5f);
    // Back to the pool (which hides it), so the next cut reuses this piece.
    eng::ObjectPool::Despawn(gameObject);
}

}  // namespace twang
