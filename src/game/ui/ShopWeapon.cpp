// The weapon choice some levels open before play: two knives the player owns or can buy, one
// video knife, and the knife intro after the choice.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cutting/InputManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {
using L = Progress;

// How long the knife intro holds the finger off the knife, in game time.
constexpr float kIntroSeconds = 1.8f;

void ShowIcon(eng::SceneObject* slot, const KnifeSlot& k) {
    if (eng::SceneObject* icon = eng::ChildAt(slot, 2))
        if (auto* image = icon->GetComponent<eng::Image>()) image->sprite = k.shopIcon;
}

// The label is child 0 of the given part, so the text sits two levels below the slot.
void SetPartText(eng::SceneObject* slot, int part, const std::string& text) {
    if (eng::SceneObject* label = eng::ChildAt(eng::ChildAt(slot, part), 0))
        SetText(label->GetComponent<eng::Text>(), text);
}

// A slot starts each offer plain: no price, lock or badge, and it takes presses.
void ResetSlot(eng::SceneObject* slot) {
    // Child 1 is the price, 3 the level lock and 4 the video badge. Child 2, the icon, is left
    // alone because ShowIcon replaces its sprite.
    for (int part : {1, 3, 4}) Show(eng::ChildAt(slot, part), false);
    if (slot)
        if (auto* b = slot->GetComponent<eng::Button>()) b->interactable = true;
}
}  // namespace

// Draws uniformly from the whole catalogue and redraws until the knife is owned or sold for coins,
// so unowned gift and video knives are not offered. The loop can end only if such a knife exists;
// CheckChooseWeapon ensures this by returning early when nothing is owned.
int ShopManager::DrawOwnedOrCoin() {
    std::uniform_int_distribution<int> pick(0, static_cast<int>(Knifes.size()) - 1);
    for (;;) {
        int i = pick(random_);
        if (Owned(i) || Knifes[static_cast<size_t>(i)].currencyType == CurrencyType::Coin) return i;
    }
}

// Fills slots 0 and 1 from the catalogue and slot 2 from RVKnifes, then shows the screen. Each
// drawn knife id is kept in its WeaponSlot, where ChooseWeapon reads it after the press.
void ShopManager::CheckChooseWeapon() {
    int count = static_cast<int>(Knifes.size());
    int owned = 0;
    for (int i = 0; i < count; ++i) owned += Owned(i) ? 1 : 0;
    if (owned == 0 || weaponslot.size() < 3) return;
    int current = CurrentKnife();
    for (int s = 0; s < 2; ++s) {
        WeaponSlot& w = weaponslot[static_cast<size_t>(s)];
        ResetSlot(w.weaponSlot);
        int drawn;
        // With two or more knives owned, at least one differs from the current knife, so the
        // redraw below can end. With a single owned knife that is already in hand it never would,
        // hence the other draw.
        if (s == 0 && owned > 1) {
            // Something else the player owns: never the knife already in hand.
            std::uniform_int_distribution<int> pick(0, count - 1);
            do drawn = pick(random_);
            while (!Owned(drawn) || drawn == current);
        } else {
            drawn = DrawOwnedOrCoin();
        }
        const KnifeSlot& k = Knifes[static_cast<size_t>(drawn)];
        ShowIcon(w.weaponSlot, k);
        // An owned coin knife shows no price, since UnlockKnife selects it without charging.
        if (k.currencyType == CurrencyType::Coin && !Owned(drawn)) {
            Show(eng::ChildAt(w.weaponSlot, 1), true);
            SetPartText(w.weaponSlot, 1, std::to_string(k.coins));
        }
        w.id = k.id;
    }
    WeaponSlot& v = weaponslot[2];
    ResetSlot(v.weaponSlot);
    if (!RVKnifes.empty()) {
        std::uniform_int_distribution<size_t> pick(0, RVKnifes.size() - 1);
        const KnifeSlot& r = *RVKnifes[pick(random_)];
        ShowIcon(v.weaponSlot, r);
        v.id = r.id;
        if (!Owned(r.id)) {
            // UnlockLevel is compared with LEVELORDER but displayed one higher: with UnlockLevel
            // 4, orders 0 to 3 show the lock with "Level 5", and order 4 shows the video badge
            // instead.
            if (L::LEVELORDER < r.UnlockLevel) {
                Show(eng::ChildAt(v.weaponSlot, 3), true);
                SetPartText(v.weaponSlot, 3, eng::Localization::Get().Translate("Level {0}", r.UnlockLevel + 1));
                if (v.weaponSlot)
                    if (auto* b = v.weaponSlot->GetComponent<eng::Button>()) b->interactable = false;
            } else {
                Show(eng::ChildAt(v.weaponSlot, 4), true);
            }
        }
    } else {
        Show(v.weaponSlot, false);
    }
    UIController* hud = UIController::instance;
    if (!hud || !hud->menus.WeaponScreen) {
        eng::log::Warn("ShopManager: no weapon-choice screen in the layout; play goes on with the knife in hand");
        return;
    }
    Show(hud->menus.WeaponScreen, true);
    hud->UpdateTimeScale();
}

// The argument is a position in weaponslot, not a knife id. UnlockKnife applies the same
// ownership, coin and video rules as the shop, and SelectKnife hides this screen once a knife is
// taken.
void ShopManager::ChooseWeapon(int id) {
    if (id < 0 || id >= static_cast<int>(weaponslot.size())) return;
    UnlockKnife(weaponslot[static_cast<size_t>(id)].id);
    StartSequence(KnifeIntro());
}

eng::Sequence ShopManager::KnifeIntro() {
    InputManager* input = InputManager::instance;
    if (!input) co_return;
    input->inputDisable = true;
    eng::Animator* rig = input->scissor ? input->scissor->GetComponent<eng::Animator>() : nullptr;
    if (rig) {
        // The rig's animator is enabled for the intro and switched off again after the wait.
        rig->SetEnabled(true);
        rig->SetTrigger("Intro");
    }
    co_await eng::Seconds(kIntroSeconds);
    // The instance is looked up again because the input manager found before the wait may have
    // gone with its scene.
    if (InputManager* again = InputManager::instance) {
        again->inputDisable = false;
        if (again->scissor)
            if (auto* a = again->scissor->GetComponent<eng::Animator>()) a->SetEnabled(false);
    }
}

void ShopManager::CloseWeaponScreen() {
    if (UIController* hud = UIController::instance) {
        Show(hud->menus.WeaponScreen, false);
        hud->UpdateTimeScale();
    }
}

}  // namespace twang
