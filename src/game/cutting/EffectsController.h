#pragma once
// The feedback around a cut: each knife's animation, shot effect, cut particles and hit sound,
// the bonus knife's coins per cut and its gold look, and the particles of a won level.
#include <array>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class CameraShake;
class Describer;
class Material;
class ParticleSystem;
class SceneObject;
}  // namespace eng

namespace twang {

struct KnifeSlot;

class EffectsController : public eng::Component {
public:
    static inline EffectsController* instance = nullptr;

    std::vector<eng::ParticleSystem*> levelEndParticles;
    std::shared_ptr<eng::Material> goldBandsMaterial;
    std::shared_ptr<eng::Material> fKnifeFloor;
    eng::SceneObject* goldParticle = nullptr;
    // The bonus knife's backdrop; its first child is the glow hidden when the level is won.
    eng::SceneObject* fKnifeBG = nullptr;
    // Coins collected in this level: bonus-knife cuts and gold bands.
    int coinCount = 0;
    // The view's shake: light on every cut, stronger on a win.
    eng::CameraShake* cameraShake = nullptr;
    float cutShake = 1.0f;
    float winShake = 2.5f;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    void PlayKnifeAnimation(int knifeID);
    void StopKnifeAnimation(int knifeID);
    void StartGunParticle(int knifeID);
    void StopGunParticle(int knifeID);
    void ParticleKnife(eng::Vec3 pos, eng::Quat rot, int knifeID);
    // The hit sound; under the bonus knife it also counts the bonus coins (coinCount) and shows them.
    void HitSound(eng::Vec3 pos, eng::Quat rot, int knifeID);
    void ActivateFKnifeEffects();
    // Adds to the coins collected in this level and shows the running count.
    void CollectCoins(int coins);
    void OnGameEnd();
    // A cut landed: the view shakes and snaps a little.
    void CutFeedback();
    // A quick squash and stretch of `t` (an icon that just received something), back to its
    // scale at rest; a squash still running on it starts again from rest.
    void Squash(eng::Transform* t, float amount = 0.22f);
    bool BonusKnifeInUse() const;

private:
    // The squashes running: their targets' scales at rest, so a new one never starts mid-squash.
    struct Squashing {
        eng::Transform* target = nullptr;
        eng::Vec3 rest{1, 1, 1};
        eng::TweenHandle tween;
    };
    std::array<Squashing, 8> squashing_{};
    // The knife's record for the per-knife effects; null under the bonus knife (whose effects are
    // only its sound and particles) or for an id outside the catalogue.
    const KnifeSlot* KnifeFor(int knifeID) const;
};

}  // namespace twang
