// The shop's pages (dots, arrows, the scroll view), opening and closing, and the ad checks of
// an opening.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {
using L = Progress;
}

int ShopManager::PageForScroll(float x, int pageCount) {
    // The view scrolls from the first page's position (0) to the last one's (1); the page shown is
    // the one whose position is nearest, so a drag hands over halfway between two pages.
    if (pageCount <= 1) return 1;
    int page = 1 + static_cast<int>(std::floor(x * static_cast<float>(pageCount - 1) + 0.5f));
    return std::clamp(page, 1, pageCount);
}

void ShopManager::UpdatePageScroll(eng::Vec2 value) {
    UpdatePageDot(PageForScroll(value.x, static_cast<int>(pages.size())));
}

void ShopManager::UpdatePageDot(int page) {
    currentPage = page;
    int dots = static_cast<int>(pages.size());
    // A layout with fewer dots than pages keeps the marker on its last dot.
    int dot = page - 1 < dots ? page - 1 : dots - 1;
    if (Select && dot >= 0 && pages[static_cast<size_t>(dot)])
        Select->transform.SetLocalPosition(pages[static_cast<size_t>(dot)]->gameObject->transform.localPosition());
    Show(Left, page != 1);
    Show(Right, page == 1 || page != dots);
}

void ShopManager::CheckKnifePage() {
    int current = CurrentKnife();
    if (shopPanel) {
        eng::Vec3 p = currentPanelPos;
        p.x -= static_cast<float>(current / kKnivesPerPage) * kPageWidth;
        shopPanel->transform.SetLocalPosition(p);
    }
    UpdatePageDot(current / kKnivesPerPage + 1);
}

void ShopManager::LeftPage() {
    if (!shopPanel) return;
    eng::Vec3 p = shopPanel->transform.localPosition();
    p.x += kPageWidth;
    shopPanel->transform.SetLocalPosition(p);
}

void ShopManager::RightPage() {
    if (!shopPanel) return;
    eng::Vec3 p = shopPanel->transform.localPosition();
    p.x -= kPageWidth;
    shopPanel->transform.SetLocalPosition(p);
}

void ShopManager::OpenCloseShop(bool value) {
    UIController* hud = UIController::instance;
    if (value) {
        eng::Haptics::Light();
        if (AnalyticsManager* a = AnalyticsManager::instance) a->UI_Interaction("knives_menu");
        if (L::ADNOTREADY == 1)
            if (GameManager* g = GameManager::Instance) g->StartSequence(g->checkInternetConnection());
        CheckAdButton();
        if (hud) hud->DisableNotification();
        Show(ShopScreen, true);
        if (hud)
            hud->UpdateTimeScale();
        else
            eng::Time::timeScale = 0;
        // Held, not switched off: closing the shop gives back the knife the level had (none on
        // a shooting or pull-the-pin level, none while a find-object intro runs).
        if (hud) hud->HoldKnifeForScreens();
        CheckKnifePage();
        return;
    }
    Show(ShopScreen, false);
    if (!hud) {
        eng::Time::timeScale = 1;
        return;
    }
    hud->UpdateTimeScale();
    // Opened over the end of a chest level: closing moves on.
    if (hud->levelEnd.chestScreen && hud->levelEnd.chestScreen->activeInHierarchy()) {
        hud->NextLevel();
        return;
    }
    hud->HoldKnifeForScreens();
}

void ShopManager::CheckAdButton() {
    if (!PublisherServices::IsRewardedVideoReady()) return;
    if (MoreCoinsButton)
        if (auto* b = MoreCoinsButton->GetComponent<eng::Button>()) b->interactable = true;
    AnalyticsManager* a = AnalyticsManager::instance;
    int level = L::LEVELCOUNT.plus(1);
    if (a) a->RVImpression("coinsReward", level, std::nullopt);
    for (size_t i = 0; i < Knifes.size(); ++i) {
        KnifeSlot& k = Knifes[i];
        k.id = static_cast<int>(i);
        if (Owned(k.id) || k.currencyType != CurrencyType::RewardedVideo || !k.shopIcon) continue;
        eng::SceneObject* slot = i < slots.size() ? slots[i] : nullptr;
        eng::SceneObject* badge = eng::ChildAt(slot, 4);
        if (badge && badge->activeSelf() && a) a->RVKnifeImpression("knifeReward", level, k.knifeName);
    }
}

}  // namespace twang
