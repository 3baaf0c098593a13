#pragma once
// The feedback around a cut: each knife's animation, shot effect, cut particles and hit sound,
// the bonus knife's coins per cut and its gold look, and the particles of a won level.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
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
    bool BonusKnifeInUse() const;

private:
    // The knife's record for the per-knife effects; null under the bonus knife (whose effects are
    // only its sound and particles) or for an id outside the catalogue.
    const KnifeSlot* KnifeFor(int knifeID) const;
};

}  // namespace twang
