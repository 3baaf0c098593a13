#pragma once
// The knife shop: the catalogue, which knives the player owns, the paged shop screen that sells
// them for coins, unlocks video knives and hands out gift knives, the knife in the player's hand,
// the weapon choice some levels open before play, the special-knife trial and the shop's
// "more coins" reward.
//
// Split by concern: ShopManager.cpp (life cycle, ownership, drawing the slots, the current
// knife), ShopPages.cpp (pages, dots, arrows, opening and closing), ShopPurchase.cpp (taking a
// knife: select, buy, claim, watch; the grants other parts call), ShopWeapon.cpp (the weapon
// choice and the knife intro).
//
// Ownership is one stored key per knife ("Knife" + id, 1 when owned); the current knife is
// LevelManager::CURRENTKNIFE, a position in Knifes.
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/time/Sequence.h"
#include "game/shared/KnifeSlot.h"

namespace eng {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace eng

namespace twang {

// One slot of the weapon-choice screen: the knife it offers and its scene object.
struct WeaponSlot {
    int id = 0;
    eng::SceneObject* weaponSlot = nullptr;
    void Describe(eng::Describer& d);
};

class ShopManager : public eng::Component {
public:
    static inline ShopManager* instance = nullptr;

    // Nine knives fill a page; a page is this wide in shopPanel's local x.
    static constexpr int kKnivesPerPage = 9;
    static constexpr float kPageWidth = 1417;

    // Every knife in shop order: the position is the knife id everywhere (the current knife,
    // the cutter's knifeID, the ownership key) and the order of the models under the rig. Knifes
    // (and RVKnifes) are the names the game's design spells.
    std::vector<KnifeSlot> Knifes;
    eng::SceneObject* ShopScreen = nullptr;
    // The scrolling content; its active children, in order, are the knife slots.
    eng::SceneObject* shopPanel = nullptr;
    // The view around shopPanel; its scroll-changed event drives the page dots.
    eng::ScrollRect* ShopPanel = nullptr;
    std::vector<eng::Image*> pages;
    int currentPage = 1;
    eng::SceneObject* Select = nullptr;
    eng::SceneObject* Left = nullptr;
    eng::SceneObject* Right = nullptr;
    // The shop's own message panel; child 0 is its text.
    eng::SceneObject* noCoins = nullptr;
    // Built when the shop starts, in catalogue order.
    std::vector<KnifeSlot*> RVKnifes;
    std::vector<KnifeSlot*> GiftKnives;
    // The "more coins" video control; child 0 is the reward pop-up with its animator.
    eng::SceneObject* MoreCoinsButton = nullptr;
    eng::Text* MoreCoinsText = nullptr;
    // The floating bonus knife; its model is the rig's last child.
    KnifeSlot bonusKnife;
    std::vector<WeaponSlot> weaponslot;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- Slots and the current knife (ShopManager.cpp) -------------------------------------------
    void SetSlots();
    void CheckSlot();
    void EnableKnife();
    // The ownership key of knife `id` holds 1.
    static bool Owned(int id);
    static void StoreOwned(int id);
    // The stored current knife when it is in the catalogue, else the starting knife.
    int CurrentKnife() const;
    int RVKnifeCount() const { return static_cast<int>(RVKnifes.size()); }
    // The knife slots, in catalogue order (built when the shop starts).
    const std::vector<eng::SceneObject*>& Slots() const { return slots; }

    // ---- Pages, opening and closing (ShopPages.cpp) ----------------------------------------------
    void UpdatePageScroll(eng::Vec2 value);
    void CheckKnifePage();
    void LeftPage();
    void RightPage();
    void OpenCloseShop(bool value);
    void CheckAdButton();
    // The page a normalised horizontal scroll position shows (1 to `pageCount`, one page a dot).
    static int PageForScroll(float x, int pageCount);

    // ---- Taking a knife and the grants (ShopPurchase.cpp) ----------------------------------------
    void UnlockKnife(int knifeID);
    void CollectGift(int knifeID);
    eng::Sequence UnlockRVKnife();
    void CollectSPKnife(int knifeID);
    void PlayKnifeRound(int knifeID);
    void ResetKnife();
    eng::Sequence GetMoreCoins(int value);
    eng::Sequence MessagePopUP(std::string message);
    void UnlockAllItems();
    // The more-coins control: the "coinsReward" video, then its coins.
    void ShowMoreCoinsVideo();

    // ---- The weapon choice (ShopWeapon.cpp) ------------------------------------------------------
    void CheckChooseWeapon();
    void ChooseWeapon(int id);
    void CloseWeaponScreen();

private:
    void UpdatePageDot(int page);
    void BuildLists();
    void CheckStoredValues();
    // Selecting knife `id`: the common end of every way of taking a knife.
    void SelectKnife(int id);
    // Shows the "no video" toast: no ads, or no connection.
    static void NoVideoToast();
    eng::Sequence KnifeIntro();
    int DrawOwnedOrCoin();

    std::vector<eng::SceneObject*> slots;
    eng::Vec3 currentPanelPos{};
    eng::Event<eng::Vec2>::Token scrollToken_ = 0;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace twang
