// Life cycle, ownership, drawing the slots and the knife in the player's hand.
#include "game/ui/ShopManager.h"

#include <string>

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/cutting/InputManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(ShopManager);

namespace {
using L = Progress;

// The parts of a slot, by child position (the weapon-choice slots use 1 to 4).
enum SlotPart { kMarker = 0, kPrice = 1, kIcon = 2, kLock = 3, kVideo = 4, kGift = 5 };

eng::SceneObject* Part(eng::SceneObject* slot, int part) { return eng::ChildAt(slot, part); }

void SetInteractable(eng::SceneObject* slot, bool on) {
    if (!slot) return;
    if (auto* b = slot->GetComponent<eng::Button>()) b->interactable = on;
}

// The text component sits on child 0 of the part, not on the part itself, hence the two steps down
// from the slot.
void SetPartText(eng::SceneObject* slot, int part, const std::string& text) {
    if (eng::SceneObject* label = eng::ChildAt(Part(slot, part), 0)) SetText(label->GetComponent<eng::Text>(), text);
}

}  // namespace

void WeaponSlot::Describe(eng::Describer& d) {
    d.field("id", id);
    d.field("weaponSlot", weaponSlot);
}

void ShopManager::Describe(eng::Describer& d) {
    d.field("Knifes", Knifes);
    d.field("ShopScreen", ShopScreen);
    d.field("shopPanel", shopPanel);
    d.field("ShopPanel", ShopPanel);
    d.field("pages", pages);
    d.field("currentPage", currentPage);
    d.field("Select", Select);
    d.field("Left", Left);
    d.field("Right", Right);
    d.field("noCoins", noCoins);
    d.field("MoreCoinsButton", MoreCoinsButton);
    d.field("MoreCoinsText", MoreCoinsText);
    d.field("bonusKnife", bonusKnife);
    d.field("weaponslot", weaponslot);

    d.method("OpenCloseShop", &ShopManager::OpenCloseShop);
    d.method("UnlockKnife", &ShopManager::UnlockKnife);
    d.method("LeftPage", &ShopManager::LeftPage);
    d.method("RightPage", &ShopManager::RightPage);
    d.method("PlayKnifeRound", &ShopManager::PlayKnifeRound);
    d.method("ChooseWeapon", &ShopManager::ChooseWeapon);
    d.method("CloseWeaponScreen", &ShopManager::CloseWeaponScreen);
    d.method("ShowMoreCoinsVideo", &ShopManager::ShowMoreCoinsVideo);
    d.method("UnlockAllItems", &ShopManager::UnlockAllItems);
}

void ShopManager::Awake() {
    eng::ClaimInstance(instance, this);
    // The cutter and the HUD read the lists and the knife in hand before this shop's first
    // frame (the level starts in the same frame).
    CheckStoredValues();
    // SetSlots builds these lists again in Start, but other components may ask for them before
    // that.
    BuildLists();
    EnableKnife();
}

void ShopManager::Start() {
    // The starting knife is everyone's, whatever the store says.
    if (!Knifes.empty()) StoreOwned(Knifes.front().id);
    // The slots have to be collected before the loop below, which walks them to wire the buttons.
    SetSlots();
    // Each slot takes its own knife: slot i passes i, the way the layout's controls would.
    for (size_t i = 0; i < slots.size() && i < Knifes.size(); ++i)
        if (auto* b = slots[i]->GetComponent<eng::Button>()) {
            // Captured by value, so each button keeps its own number after the loop variable has
            // moved on. A slot beyond the catalogue, or a knife beyond the slots, gets no handler.
            int id = static_cast<int>(i);
            b->clicked.Subscribe([this, id] { UnlockKnife(id); });
        }
    for (size_t i = 0; i < weaponslot.size(); ++i)
        if (eng::SceneObject* o = weaponslot[i].weaponSlot)
            if (auto* b = o->GetComponent<eng::Button>()) {
                int id = static_cast<int>(i);
                b->clicked.Subscribe([this, id] { ChooseWeapon(id); });
            }
    // Gives every knife its position as id and draws the stored state, so it needs the slots
    // gathered above.
    CheckSlot();
    if (shopPanel) {
        // Page 1 is where the layout puts the panel: laid out first, it has not been yet.
        if (eng::RectTransform* rect = eng::RectTransform::Of(shopPanel)) rect->Refresh();
        // CheckKnifePage counts from this resting position, not from where the panel was last
        // scrolled to. Knife 20 is on page index 20 / 9 = 2, which puts the panel 2834 to the left
        // of it.
        currentPanelPos = shopPanel->transform.localPosition();
    }
    if (ShopPanel) scrollToken_ = ShopPanel->onValueChanged.Subscribe([this](eng::Vec2 v) { UpdatePageScroll(v); });
}

void ShopManager::OnDestroy() {
    // The handler holds a bare this, so it must be off the scroll view's event before the
    // component goes away.
    if (ShopPanel && scrollToken_) ShopPanel->onValueChanged.Unsubscribe(scrollToken_);
    scrollToken_ = 0;
    eng::ReleaseInstance(instance, this);
}

// ---- Ownership -------------------------------------------------------------------------------------

bool ShopManager::Owned(int id) {
    const eng::PreferenceStore* s = eng::PreferenceStore::Current();
    if (!s) return false;
    // Only 1 means owned: the game writes nothing else into the key.
    return s->GetInt(Progress::KnifeOwnedKey(id)) == 1;
}

void ShopManager::CheckStoredValues() {
    // A damaged or hand-edited store: the shop carries on in a sound state (the starting knife,
    // only what was stored as owned, no coins below zero) and says once what it set aside.
    std::string odd;
    auto note = [&odd](const std::string& what) { odd += (odd.empty() ? "" : "; ") + what; };
    int current = L::CURRENTKNIFE;
    int count = static_cast<int>(Knifes.size());
    if (current < 0 || current >= count) {
        note("current knife " + std::to_string(current) + " is not in the catalogue, the starting knife is used");
        L::CURRENTKNIFE = 0;
    }
    int old = L::OLDKNIFE;
    if (old < 0 || old >= count) {
        note("knife to give back " + std::to_string(old) + " is not in the catalogue, the starting knife stands in");
        L::OLDKNIFE = 0;
    }
    if (const eng::PreferenceStore* s = eng::PreferenceStore::Current())
        for (int i = 0; i < count; ++i) {
            int v = s->GetInt(Progress::KnifeOwnedKey(i));
            if (v != 0 && v != 1) note(Progress::KnifeOwnedKey(i) + " holds " + std::to_string(v) + ", not owned");
        }
    int coins = L::COINSCOUNT;
    if (coins < 0) {
        note("coins " + std::to_string(coins) + " below zero, counted as 0");
        L::COINSCOUNT = 0;
    }
    if (!odd.empty()) eng::log::Warn("ShopManager: stored progress set right: {}", odd);
}

void ShopManager::StoreOwned(int id) {
    if (eng::PreferenceStore* s = eng::PreferenceStore::Current()) s->SetInt(Progress::KnifeOwnedKey(id), 1);
}

// Unlike EnableKnife this only reads and leaves a bad stored value as it is. An empty catalogue
// gives 0 too, so the result is not a valid index until Knifes is known to hold something.
int ShopManager::CurrentKnife() const {
    int current = L::CURRENTKNIFE;
    if (current >= 0 && current < static_cast<int>(Knifes.size())) return current;
    return 0;
}

// ---- Slots -------------------------------------------------------------------------------------------

void ShopManager::SetSlots() {
    slots.clear();
    // The place among the active children is what ties a slot to a knife. Switching one child off
    // in the layout moves every later slot one knife forward.
    if (shopPanel)
        for (eng::Transform* child : shopPanel->transform.children())
            if (child->gameObject()->activeSelf()) slots.push_back(child->gameObject());
    BuildLists();
}

void ShopManager::BuildLists() {
    RVKnifes.clear();
    GiftKnives.clear();
    for (KnifeSlot& k : Knifes) {
        if (k.currencyType == CurrencyType::RewardedVideo)
            RVKnifes.push_back(&k);
        else if (k.currencyType == CurrencyType::Gift)
            GiftKnives.push_back(&k);
    }
}

void ShopManager::CheckSlot() {
    int current = L::CURRENTKNIFE;
    bool missions = L::MISSION == 1 || L::DAILYMISSION == 1;
    int missionGroup = MissionProgress::NORMALMISSIONID;
    int levelOrder = L::LEVELORDER;
    auto& words = eng::Localization::Get();
    for (size_t n = 0; n < Knifes.size(); ++n) {
        int i = static_cast<int>(n);
        KnifeSlot& k = Knifes[n];
        eng::SceneObject* s = n < slots.size() ? slots[n] : nullptr;
        k.id = i;
        bool owned = Owned(i);
        if (owned) {
            Show(Part(s, kPrice), false);
            k.coins = 0;
            Show(Part(s, kMarker), current == i);
        } else {
            Show(Part(s, kPrice), true);
            Show(Part(s, kMarker), false);
        }
        SetPartText(s, kPrice, std::to_string(k.coins));
        if (k.shopIcon)
            if (eng::SceneObject* icon = Part(s, kIcon))
                if (auto* image = icon->GetComponent<eng::Image>()) image->sprite = k.shopIcon;
        if (!owned && k.currencyType == CurrencyType::RewardedVideo && k.shopIcon) {
            Show(Part(s, kPrice), false);
            if (levelOrder < k.UnlockLevel) {
                Show(Part(s, kVideo), false);
                Show(Part(s, kLock), true);
                SetPartText(s, kLock, words.Translate("Level {0}", k.UnlockLevel + 1));
                SetInteractable(s, false);
            } else {
                SetInteractable(s, true);
                Show(Part(s, kVideo), true);
                Show(Part(s, kLock), false);
            }
        }
        if (k.currencyType == CurrencyType::Gift) {
            if (missions) {
                Show(Part(s, kGift), false);
                if (owned || !k.shopIcon) continue;
                Show(Part(s, kPrice), false);
                if (missionGroup >= k.UnlockLevel) {
                    Show(Part(s, kLock), false);
                    SetInteractable(s, true);
                    continue;
                }
                Show(Part(s, kVideo), false);
                Show(Part(s, kLock), true);
                SetPartText(s, kLock, words.Translate(L::MISSION == 1 ? "Mission {0}" : "Week {0}", k.UnlockLevel));
                SetInteractable(s, false);
            } else {
                Show(Part(s, kGift), true);
                SetInteractable(s, false);
            }
        }
    }
    EnableKnife();
    if (UIController* hud = UIController::instance) hud->EnableNotification();
}

void ShopManager::EnableKnife() {
    // A stored id from an older, longer catalogue (or a hand-edited store) would leave the
    // cutter reading past the list: the starting knife takes its place, and the store is put
    // right so the shop, the cutter and the next level agree.
    int current = L::CURRENTKNIFE;
    if (current < 0 || current >= static_cast<int>(Knifes.size())) {
        eng::log::Warn("ShopManager: stored knife {} is not in the catalogue of {}; the starting knife is used",
                       current, Knifes.size());
        current = 0;
        if (!Knifes.empty()) L::CURRENTKNIFE = 0;
    }
    for (size_t i = 0; i < Knifes.size(); ++i) {
        bool on = static_cast<int>(i) == current;
        if (Knifes[i].knife) Knifes[i].knife->SetActive(on);
        if (on && InputManager::instance) InputManager::instance->knifeID = static_cast<int>(i);
    }
}

}  // namespace twang
