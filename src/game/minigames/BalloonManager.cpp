/*
 * Runs a level of nested layers, where each reported cut pops the layer at index totalbaloons and
 * spawns the burst at the same index. Start turns off the colliders of the inner layers, and each
 * pop but the last schedules the next collider to be turned on. The count reaching the number of
 * layers wins, and nothing in this class declares a loss.
 */
#include "game/minigames/BalloonManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Pool.h"
#include "game/cutting/InputManager.h"
#include "game/minigames/MiniGameHud.h"

namespace twang {

ENG_COMPONENT(BalloonManager);

void BalloonManager::Describe(eng::Describer& d) {
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolutionText", miniGameSolutionText);
    d.field("miniGameWrongText", miniGameWrongText);
    d.field("baloon", baloon);
    d.field("layerParticle", layerParticle);
    d.field("startPos", startPos);
    // A layer without a burst would pop silently, and a level without layers can never be won.
    d.require("baloon",
              [this] { return !baloon.empty() ? std::string() : std::string("needs at least one balloon layer"); });
    // Bursts are matched to layers by index. Two bursts for three layers are reported, while extra
    // bursts are accepted.
    d.require("layerParticle", [this] {
        return layerParticle.size() >= baloon.size()
                   ? std::string()
                   : std::string("has " + std::to_string(layerParticle.size()) + " bursts for " +
                                 std::to_string(baloon.size()) + " balloon layers");
    });
}

void BalloonManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void BalloonManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void BalloonManager::Start() {
    if (InputManager* knife = InputManager::instance; knife && knife->scissor && startPos)
        knife->scissor->transform.SetPosition(startPos->position());
    StartSequence(InitLater());
    // The loop starts at 1, so layer 0 keeps the collider state it was loaded with.
    for (size_t i = 1; i < baloon.size(); ++i) SetLayerCuttable(i, false);
}

eng::Sequence BalloonManager::InitLater() {
    co_await eng::Seconds(kPromptDelay);
    Init();
}

void BalloonManager::Init() { minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText)); }

// Tolerates an index past the end, an empty slot and a layer without a collider, so callers need
// no range check. Only the collider is switched; the object stays active.
void BalloonManager::SetLayerCuttable(size_t layer, bool on) {
    if (layer >= baloon.size() || !baloon[layer]) return;
    if (auto* c = baloon[layer]->GetComponent<eng::Collider>()) c->SetEnabled(on);
}

// Takes each call as one popped layer without asking which object was cut. With three layers, the
// first call spawns burst 0 and leaves the count at 1, the second spawns burst 1 and leaves 2, and
// the third spawns burst 2, reaches 3 and wins.
void BalloonManager::CheckBaloonNumbers() {
    // One stroke may pop the last layer and graze something else in the same frame.
    if (decided_) return;
    // Read before the count goes up, so that the burst belongs to the layer just popped.
    auto index = static_cast<size_t>(totalbaloons);
    if (index < layerParticle.size() && layerParticle[index]) {
        if (eng::SceneObject* burst = eng::ObjectPool::Spawn(layerParticle[index].asset)) burst->SetActive(true);
    }
    totalbaloons += 1;
    if (totalbaloons < static_cast<int>(baloon.size())) {
        StartSequence(EnableLayerLater());
        return;
    }
    decided_ = true;
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetSolution(miniGameSolutionText);
    minigame_hud::Win();
}

// If the last layer goes during the wait, the count equals the number of layers and
// SetLayerCuttable ignores it. Two waits that end on the same count merely enable one collider
// twice.
eng::Sequence BalloonManager::EnableLayerLater() {
    co_await eng::Seconds(kLayerWait);
    // The layer due now, not the one due when the wait began.
    SetLayerCuttable(static_cast<size_t>(totalbaloons), true);
}

}  // namespace twang
