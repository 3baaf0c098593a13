/*
 * Answers the cutting code with sound, particles, animation, coins and camera shake. Per-knife
 * effects look up their record through KnifeFor, which gives null under the bonus knife, so those
 * calls then do nothing and HitSound takes a branch of its own. Coins gather in coinCount through
 * CollectCoins. Squash keeps its own small table of running tweens.
 */
#include "game/cutting/EffectsController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Pool.h"
#include "engine/ui/Text.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/EnvironmentManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(EffectsController);

namespace {

// Spawns a template through the pool and plays the audio source it carries.
void PlaySoundAt(const eng::TemplateRef& sound, eng::Vec3 pos, eng::Quat rot) {
    if (!sound) return;
    eng::SceneObject* o = eng::ObjectPool::Spawn(sound.asset, pos, rot);
    if (!o) return;
    o->SetActive(true);
    if (auto* src = o->GetComponentInChildren<eng::AudioSource>()) src->Play();
}

// With a null rotation the object is spawned without a pose and only its position is set, before
// it is switched on.
void SpawnShown(const eng::TemplateRef& t, eng::Vec3 pos, const eng::Quat* rot) {
    if (!t) return;
    eng::SceneObject* o = rot ? eng::ObjectPool::Spawn(t.asset, pos, *rot) : eng::ObjectPool::Spawn(t.asset);
    if (!o) return;
    if (!rot) o->transform.SetPosition(pos);
    o->SetActive(true);
}

}  // namespace

void EffectsController::Describe(eng::Describer& d) {
    d.field("levelEndParticles", levelEndParticles);
    d.field("goldBandsMaterial", goldBandsMaterial);
    d.field("fKnifeFloor", fKnifeFloor);
    d.field("goldParticle", goldParticle);
    d.field("fKnifeBG", fKnifeBG);
    d.field("cameraShake", cameraShake);
    d.field("cutShake", cutShake);
    d.field("winShake", winShake);
}

void EffectsController::Awake() {
    eng::ClaimInstance(instance, this);
    coinCount = 0;
}

void EffectsController::OnDestroy() { eng::ReleaseInstance(instance, this); }

bool EffectsController::BonusKnifeInUse() const {
    return LevelManager::instance && LevelManager::instance->bonusKnife == 1;
}

// The one place that checks the id and the bonus knife, so callers only test for null. The pointer
// refers into the shop's own list: use it at once rather than storing it.
const KnifeSlot* EffectsController::KnifeFor(int knifeID) const {
    if (BonusKnifeInUse()) return nullptr;
    ShopManager* shop = ShopManager::instance;
    if (!shop || knifeID < 0 || knifeID >= static_cast<int>(shop->Knifes.size())) return nullptr;
    return &shop->Knifes[static_cast<size_t>(knifeID)];
}

void EffectsController::PlayKnifeAnimation(int knifeID) {
    if (const KnifeSlot* k = KnifeFor(knifeID); k && k->animation) k->animation->SetEnabled(true);
}

void EffectsController::StopKnifeAnimation(int knifeID) {
    if (const KnifeSlot* k = KnifeFor(knifeID); k && k->animation) k->animation->SetEnabled(false);
}

// InputManager calls this for every knife that is not Light, so heavy knives come through here as
// well as guns.
void EffectsController::StartGunParticle(int knifeID) {
    const KnifeSlot* k = KnifeFor(knifeID);
    if (!k) return;
    if (k->animation) k->animation->SetEnabled(true);
    if (k->hitParticle) k->hitParticle->Play();
}

void EffectsController::StopGunParticle(int knifeID) {
    const KnifeSlot* k = KnifeFor(knifeID);
    if (!k) return;
    if (k->animation) k->animation->SetEnabled(false);
    if (k->hitParticle) k->hitParticle->Stop();
}

void EffectsController::ParticleKnife(eng::Vec3 pos, eng::Quat rot, int knifeID) {
    if (const KnifeSlot* k = KnifeFor(knifeID)) SpawnShown(k->knifeParticle, pos, &rot);
}

// InputManager's Cut calls this for every knife type but Gun, before it calls DecreaseBandCount,
// so the band being cut has not yet been reported when the bonus rate is chosen. Without a shop
// the bonus branch returns before any coins are added.
void EffectsController::HitSound(eng::Vec3 pos, eng::Quat rot, int knifeID) {
    ShopManager* shop = ShopManager::instance;
    if (BonusKnifeInUse()) {
        if (!shop) return;
        PlaySoundAt(shop->bonusKnife.hitSound, pos, rot);
        SpawnShown(shop->bonusKnife.knifeParticle, pos, nullptr);
        // The bonus knife's pay for a cut is counted here, with its sound; the level result pays it.
        int bands = BandManger::instance ? BandManger::instance->bandCount : 0;
        // Big levels pay less per band so a bonus-knife level pays about the same either way.
        CollectCoins(bands <= 50 ? 8 : 2);
        return;
    }
    if (const KnifeSlot* k = KnifeFor(knifeID)) PlaySoundAt(k->hitSound, pos, rot);
}

// The count grows even when there is no HUD to show it. The label carries the running total, not
// the latest gain: two cuts of 8 show "+8", then "+16". Zero and negative amounts are ignored.
void EffectsController::CollectCoins(int coins) {
    if (coins <= 0) return;
    coinCount += coins;
    if (UIController* ui = UIController::instance; ui && ui->hud.coinText) {
        Show(ui->hud.coinText, true);
        if (auto* anim = ui->hud.coinText->GetComponent<eng::Animator>()) anim->SetTrigger("Trigger");
        SetText(ui->hud.coinText->GetComponentInChildren<eng::Text>(true), "+" + std::to_string(coinCount));
    }
}

void EffectsController::ActivateFKnifeEffects() {
    Show(fKnifeBG, true);
    EnvironmentManager* env = EnvironmentManager::instance;
    // The floor changes only if EnvironmentManager has already found its ground renderer;
    // otherwise just the backdrop appears.
    if (env && env->ground && fKnifeFloor) env->ground->SetMaterial(fKnifeFloor);
}

void EffectsController::OnGameEnd() {
    for (eng::ParticleSystem* p : levelEndParticles)
        if (p) p->Play();
    if (cameraShake) cameraShake->Play(winShake);
}

void EffectsController::CutFeedback() {
    if (cameraShake) cameraShake->Play(cutShake);
}

// Each transform has at most one slot, looked up by address, and a slot is free once its tween is
// no longer active. With the default amount, a rest scale of (1, 1, 1) goes to (1.22, 0.824, 1) in
// 0.08 seconds and returns in another 0.08.
void EffectsController::Squash(eng::Transform* t, float amount) {
    if (!t) return;
    Squashing* slot = nullptr;
    for (Squashing& s : squashing_)
        if (s.target == t) slot = &s;
    if (slot && slot->tween.IsActive()) {
        slot->tween.Kill();
        // Must come before the scale is read below: otherwise a half-squashed scale would be
        // stored as the rest, and repeated squashes would leave the icon deformed.
        t->SetLocalScale(slot->rest);
    }
    // Only a transform without a slot takes a free one; a slot left by a finished tween is
    // overwritten, target and all.
    if (!slot)
        for (Squashing& s : squashing_)
            if (!s.tween.IsActive()) {
                slot = &s;
                break;
            }
    if (!slot) return;  // eight at once are plenty to see
    slot->target = t;
    // Read anew on each squash, so a scale changed between squashes becomes the new rest.
    slot->rest = t->localScale();
    eng::Vec3 r = slot->rest;
    // Wider and shorter, then back: the yoyo's second pass returns to the rest scale exactly.
    slot->tween = eng::Tween::Scale(t, {r.x * (1 + amount), r.y * (1 - amount * 0.8f), r.z}, 0.08f, eng::Ease::OutQuad)
                      .SetLoops(2, true)
                      .SetUnscaled();
}

}  // namespace twang
