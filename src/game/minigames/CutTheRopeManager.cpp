/*
 * Decides the level by a landing, not by a cut. Bucket receives collisions and triggers, filters
 * them in Landed and starts ChecKWinState on the current manager, which shows the effects, waits
 * and then sets the won state. The manager must have claimed its instance in Awake, or a landing
 * hides the object without a win.
 */
#include "game/minigames/CutTheRopeManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/cutting/BandManger.h"
#include "game/flow/GameManager.h"
#include "game/minigames/MiniGameHud.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(CutTheRopeManager);
ENG_COMPONENT(Bucket);

void CutTheRopeManager::Describe(eng::Describer& d) {
    d.field("Effects", Effects);
    d.field("animation", animation);
    d.field("joint", joint);
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolutionText", miniGameSolutionText);
    d.field("miniGameWrongText", miniGameWrongText);
    d.field("bucket", bucket);
    d.field("rope", rope);
    // Without a bucket the sweet has nowhere to land, without a rope nothing to cut: either
    // would leave the player in a level that can never end.
    d.require("bucket", [this] {
        return bucket != nullptr ? std::string() : std::string("needs the bucket the sweet lands in");
    });
    d.require("rope", [this] { return !rope.empty() ? std::string() : std::string("needs at least one rope"); });
}

void CutTheRopeManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void CutTheRopeManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void CutTheRopeManager::Start() { minigame_hud::ShowPrompt(miniGameText); }

eng::Sequence CutTheRopeManager::ChecKWinState() {
    if (landed_) co_return;
    // Set before the wait, because a second landing within that half second would otherwise pass
    // the test and win again.
    landed_ = true;
    Show(Effects, true);
    if (animation) animation->SetEnabled(true);
    co_await eng::Seconds(kWinDelay);
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetSolution(miniGameSolutionText);
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
}

void Bucket::OnCollisionEnter(const eng::Collision& c) { Landed(c.gameObject); }

void Bucket::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    // The collider may sit on a child of the moving object. Going through its rigidbody finds the
    // object that owns the body, so the tag test and the hiding apply to that one.
    eng::Rigidbody* body = other->attachedRigidbody();
    Landed(body ? body->gameObject : other->gameObject);
}

void Bucket::Landed(eng::SceneObject* other) {
    // Both callbacks meet here, and anything without the "Object" tag is ignored.
    if (!other || !other->CompareTag("Object")) return;
    BandManger* bm = BandManger::instance;
    // The landing counts only while the band manager reports this game type, so a bucket in
    // another kind of level does nothing.
    if (!bm || bm->currentGameType != GameType::CutTheRope) return;
    // Happens on each accepted landing, even after the first, while landed_ keeps the win itself
    // from repeating.
    other->SetActive(false);
    if (CutTheRopeManager* m = CutTheRopeManager::instance) StartSequence(m->ChecKWinState());
}

}  // namespace twang
