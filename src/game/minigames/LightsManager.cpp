/*
 * Lights bulbs as their wires are cut and spots cut faulty bands. Awake darkens the bulbs and
 * starts the delayed setup; from then on Recount rebuilds both totals from the bands' active flags
 * and hands the result to Judge. Bulbs and wires are paired by index.
 */
#include "game/minigames/LightsManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(LightsManager);

namespace {

eng::Animator* AnimatorOf(eng::SceneObject* o) { return o ? o->GetComponent<eng::Animator>() : nullptr; }

}  // namespace

void LightsManager::Describe(eng::Describer& d) {
    DescribeTexts(d);
    d.field("bulbs", bulbs);
    d.field("wireBands", wireBands);
    d.field("faultBands", faultBands);
    d.field("faultParticle", faultParticle);
    d.require("wireBands", [this] { return wireBands.empty() ? std::string("names no wire") : std::string(); });
    // Recount reads bulbs[i] for each wire index, so a shorter bulb list would be read past its
    // end.
    d.require("bulbs", [this] { return AtLeastAsLong(bulbs.size(), wireBands.size(), "wireBands"); });
}

void LightsManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
    // Dark until their wires are cut.
    for (eng::SceneObject* b : bulbs)
        if (eng::Animator* a = AnimatorOf(b)) a->SetEnabled(false);
    StartSequence(InitAfter(0.2f));
}

void LightsManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void LightsManager::GetTotalNumberBands() {
    totalBands = static_cast<int>(wireBands.size());
    totalFaultBands = static_cast<int>(faultBands.size());
}

BandPuzzle::Verdict LightsManager::Recount() {
    totalBands = 0;
    for (size_t i = 0; i < wireBands.size(); ++i) {
        eng::SceneObject* w = wireBands[i];
        // A null entry counts as cut, just like an inactive band.
        if (w && w->activeSelf()) {
            ++totalBands;
            continue;
        }
        // A lit bulb stays lit: enabling it again leaves its animation where it is.
        if (eng::Animator* a = AnimatorOf(bulbs[i]); a && !a->enabled()) a->SetEnabled(true);
        CountMission(MissionType::Lights);
    }
    totalFaultBands = 0;
    for (eng::SceneObject* f : faultBands) {
        if (f && f->activeSelf())
            ++totalFaultBands;
        else
            Show(faultParticle, true);
    }
    // With 3 faulty bands and 1 cut, 2 < 3 reports the loss. A level with no faulty bands compares
    // 0 < 0 and cannot lose this way.
    return Judge(totalFaultBands < static_cast<int>(faultBands.size()), totalBands);
}

}  // namespace twang
