#pragma once
// The knife shop. This file holds the catalogue and puts the current knife in the player's hand;
// the shop's screens, purchases and offers build on it.
#include <vector>

#include "engine/core/Component.h"
#include "game/shared/KnifeSlot.h"

namespace twang {

class ShopManager : public eng::Component {
public:
    static inline ShopManager* instance = nullptr;

    // Every knife in shop order: the position is the knife id everywhere (the current knife,
    // the cutter's knifeID, the ownership key) and the order of the models under the rig.
    std::vector<KnifeSlot> Knifes;
    // The floating bonus knife; its model is the rig's last child.
    KnifeSlot bonusKnife;
    // Built when the shop starts, in catalogue order.
    std::vector<KnifeSlot*> RVKnifes;
    std::vector<KnifeSlot*> GiftKnives;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the current knife's model, hides the others, and tells the cutter which knife it is.
    void EnableKnife();
    // How many knives are unlocked by videos.
    int RVKnifeCount() const { return static_cast<int>(RVKnifes.size()); }
    // Gives back the knife held before a one-level trial of a special knife.
    void ResetKnife();
};

}  // namespace twang
