#pragma once
// One knife of the catalogue. The shop holds the records (Knifes, bonusKnife); the cutter, the
// cut effects, the offers and the vibrations read them by position. Only the shop writes one
// (id and coins).
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/scene/Content.h"
#include "engine/ui/Sprite.h"
#include "game/shared/KnifeTypes.h"

namespace eng {
class Animator;
class ParticleSystem;
class SceneObject;
}  // namespace eng

namespace twang {

struct KnifeSlot {
    std::string knifeName;  // phrase key; also the item name in analytics
    HapticPreset haptic = HapticPreset::LightImpact;
    KnifeType knifeType = KnifeType::Light;
    eng::SpritePtr shopIcon;                     // may be empty
    eng::SceneObject* knife = nullptr;           // the model under the cutter rig
    int id = 0;                                  // position in the catalogue
    int coins = 0;                               // price; 0 in memory once owned
    eng::TemplateRef knifeParticle;              // cut particles, may be absent
    float knifeHitSize = 0;                      // carried, never read
    int knifeCutIntensity = 1;                   // sweep hits examined per drag step
    eng::Animator* animation = nullptr;          // enabled while the knife works
    eng::ParticleSystem* hitParticle = nullptr;  // shot effect of heavy and gun knives
    eng::TemplateRef hitSound;                   // object with an audio source, played at the cut
    CurrencyType currencyType = CurrencyType::Coin;
    std::string knifeDescription;  // phrase key
    std::string knifePower;        // phrase key
    int UnlockLevel = 0;           // video knives: level order; gift knives: mission number

    void Describe(eng::Describer& d);
};

}  // namespace twang

namespace eng {
// The catalogue list checks what every reader relies on once its references are resolved: each
// record's id is its position, and its model is the rig child at that position.
template <>
struct FieldCodec<std::vector<twang::KnifeSlot>> {
    static void Read(const Json& j, std::vector<twang::KnifeSlot>& out, LoadContext& ctx, const std::string& path);
};
}  // namespace eng
