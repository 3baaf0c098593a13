#include "game/ui/ShopManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "game/cutting/InputManager.h"
#include "game/flow/LevelManager.h"

namespace twang {

ENG_COMPONENT(ShopManager);

void ShopManager::Describe(eng::Describer& d) {
    d.field("Knifes", Knifes);
    d.field("bonusKnife", bonusKnife);
}

void ShopManager::Awake() {
    eng::ClaimInstance(instance, this);
    RVKnifes.clear();
    GiftKnives.clear();
    for (KnifeSlot& k : Knifes) {
        if (k.currencyType == CurrencyType::RewardedVideo) RVKnifes.push_back(&k);
        else if (k.currencyType == CurrencyType::Gift) GiftKnives.push_back(&k);
    }
}

void ShopManager::Start() { EnableKnife(); }

void ShopManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

void ShopManager::EnableKnife() {
    // A stored id from an older, longer catalogue (or a hand-edited store) would leave the
    // cutter reading past the list: the starting knife takes its place.
    int current = LevelManager::CURRENTKNIFE;
    if (current < 0 || current >= static_cast<int>(Knifes.size())) {
        eng::log::Warn("ShopManager: stored knife {} is not in the catalogue of {}; the starting knife is used", current,
                       Knifes.size());
        current = 0;
    }
    for (size_t i = 0; i < Knifes.size(); ++i) {
        bool on = static_cast<int>(i) == current;
        if (Knifes[i].knife) Knifes[i].knife->SetActive(on);
        if (on && InputManager::instance) InputManager::instance->knifeID = static_cast<int>(i);
    }
}

// A trial puts its knife on the rig without storing it, so the stored knife is the one to give back.
void ShopManager::ResetKnife() { EnableKnife(); }

}  // namespace twang
