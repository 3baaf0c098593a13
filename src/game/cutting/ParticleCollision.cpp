/*
 * Turns a shot's contact with an object into feedback and, by the object's tag, into a cut made by
 * InputManager. The engine reports the contact, the particle system supplies its single hits, and
 * each hit is handled in turn with the knife's current id and rotation. An object with another tag
 * gets the feedback alone.
 */
#include "game/cutting/ParticleCollision.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/cutting/EffectsController.h"
#include "game/cutting/InputManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/HapticsManager.h"

namespace twang {

ENG_COMPONENT(ParticleCollision);

void ParticleCollision::Start() {
    // Stays null when this object has no particle system; every collision is then ignored.
    particle = GetComponent<eng::ParticleSystem>();
    collisionEvents.reserve(16);
}

void ParticleCollision::OnParticleCollision(eng::SceneObject* other) {
    InputManager* knife = InputManager::instance;
    if (!other || !other->activeInHierarchy() || !particle || !knife) return;
    // A shot that lands after the winning cut changes nothing: the level is over.
    if (GameManager* gm = GameManager::Instance; gm && (gm->currentGamePlayState == GameManager::GamePlayState::Win ||
                                                        gm->currentGamePlayState == GameManager::GamePlayState::Lose))
        return;
    // Refills the member buffer, and the loop runs to the returned count.
    int n = particle->GetCollisionEvents(other, collisionEvents);
    eng::SceneObject* model = knife->CurrentKnifeModel();
    eng::Quat rot = model ? model->transform.rotation() : eng::Quat::Identity();
    EffectsController* fx = EffectsController::instance;
    HapticsManager* haptics = HapticsManager::instance;
    for (int i = 0; i < n; ++i) {
        const eng::ParticleCollisionEvent& e = collisionEvents[static_cast<size_t>(i)];
        // Particles appear for the first hit only: a contact with three hits asks for them once,
        // but for haptics and sound three times.
        if (fx && i == 0) fx->ParticleKnife(e.intersection, rot, knife->knifeID);
        if (haptics) haptics->PlayKnifeHaptic();
        if (fx) fx->HitSound(e.intersection, rot, knife->knifeID);
        // Once cut the band is hidden, so the contact's later events only repeat the feedback.
        if (other->CompareTag("Horizontal"))
            knife->SpawnHorizontalRubberband(other, e.intersection);
        else if (other->CompareTag("Vertical"))
            knife->SpawnVerticalRubberband(other, e.intersection);
        else if (other->CompareTag("Diagonal"))
            knife->SpawnRandomBands(other, e.intersection, true);
        else if (other->CompareTag("Balloon")) {
            // Read before the cut, which hides the balloon. With two hits on one balloon, the
            // first finds it active and bursts it; the second finds it hidden and adds no burst.
            bool whole = other->activeInHierarchy();
            knife->SpawnRandomBands(other, e.intersection, false);
            if (whole && e.colliderComponent) knife->BurstBalloon(e.colliderComponent->gameObject, e.intersection);
        }
    }
}

}  // namespace twang
