// Taking a knife (select, buy, claim, watch to unlock), the grants other parts call, the
// special-knife trial and the shop's more-coins reward.
//
// Every way of taking a knife changes several stored values (ownership, the current knife, the
// coins, the mission counts it makes); each is one commit (Action), so a process killed at any
// write leaves the whole of it or none of it: no knife for free, no coins paid for nothing.
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/cutting/InputManager.h"
#include "game/flow/MainManager.h"
#include "game/missions/MissionManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {
using L = Progress;

void CountMission(MissionType t) {
    if (MissionManager* m = MissionManager::instance) m->UpdateMissionCount(t, t);
}

// The toast is a localized label: it takes the phrase key and shows it in the player's language.
void Toast(const std::string& phrase) {
    if (UIController* hud = UIController::instance) hud->StartSequence(hud->MessagePopUP(phrase));
}

void ApplyToCutter() {
    if (InputManager* input = InputManager::instance) input->KnifeProperties();
}

void Report(int id, const std::string& name) {
    if (AnalyticsManager* a = AnalyticsManager::instance) a->ItemSelect(id, "knife", name);
}

// One player action's writes, committed together when it ends.
using Action = eng::PreferenceStore::Transaction;
eng::PreferenceStore* Store() { return eng::PreferenceStore::Current(); }
}  // namespace

void ShopManager::NoVideoToast() {
    Toast(PublisherServices::HasInternet() ? "NO ADS AVAILABLE" : "NO INTERNET CONNECTION");
}

void ShopManager::UnlockKnife(int knifeID) {
    if (knifeID < 0 || knifeID >= static_cast<int>(Knifes.size())) {
        eng::log::Warn("ShopManager: no knife {} to take", knifeID);
        return;
    }
    eng::Haptics::Light();
    KnifeSlot& k = Knifes[static_cast<size_t>(knifeID)];
    // A video knife's grant comes later, in the video's callback, as an action of its own.
    Action take(Store());
    if (Owned(knifeID)) {
        SelectKnife(knifeID);
        return;
    }
    switch (k.currencyType) {
        case CurrencyType::Gift:
            StoreOwned(knifeID);
            k.coins = 0;
            SelectKnife(knifeID);
            return;
        case CurrencyType::RewardedVideo: {
            int level = L::LEVELCOUNT.plus(1);
            std::string name = k.knifeName;
            if (AnalyticsManager* a = AnalyticsManager::instance) a->RVKnifeClicked("knifeReward", level, name);
            if (!PublisherServices::IsRewardedVideoReady()) {
                NoVideoToast();
                return;
            }
            PublisherServices::PlayRewardedVideo("knifeReward", [knifeID, level, name](bool rewarded) {
                if (!rewarded) return;
                if (AnalyticsManager* a = AnalyticsManager::instance) a->RVKnifeWatched("knifeReward", level, name);
                Action grant(Store());
                // The grant is stored whatever the screens did meanwhile; the shop of this scene
                // (if it is still there) finishes the selection.
                StoreOwned(knifeID);
                L::CURRENTKNIFE = knifeID;
                ShopManager* shop = ShopManager::instance;
                if (!shop || knifeID >= static_cast<int>(shop->Knifes.size())) return;
                shop->Knifes[static_cast<size_t>(knifeID)].coins = 0;
                if (knifeID < static_cast<int>(shop->slots.size()))
                    Show(eng::ChildAt(shop->slots[static_cast<size_t>(knifeID)], 4), false);
                shop->SelectKnife(knifeID);
            });
            return;
        }
        case CurrencyType::Coin: {
            int price = k.coins;
            if (L::COINSCOUNT >= price) {
                StoreOwned(knifeID);
                L::CURRENTKNIFE = knifeID;
                if (UIController* hud = UIController::instance)
                    hud->DecreaseCoins(price);
                else
                    L::COINSCOUNT -= price;
                k.coins = 0;
                CountMission(MissionType::BuyKnife);
                SelectKnife(knifeID);
            } else {
                Toast("NOT ENOUGH COINS");
            }
            return;
        }
    }
}

void ShopManager::SelectKnife(int id) {
    Action select(Store());
    L::CURRENTKNIFE = id;
    CheckSlot();
    ApplyToCutter();
    CountMission(MissionType::PlayKnife);
    if (UIController* hud = UIController::instance) {
        Show(hud->menus.WeaponScreen, false);
        hud->UpdateTimeScale();
    }
    Report(L::CURRENTKNIFE, Knifes[static_cast<size_t>(id)].knifeName);
}

void ShopManager::CollectGift(int knifeID) {
    if (knifeID < 1 || knifeID > static_cast<int>(GiftKnives.size())) {
        eng::log::Warn("ShopManager: no gift knife {} (there are {})", knifeID, GiftKnives.size());
        return;
    }
    KnifeSlot& g = *GiftKnives[static_cast<size_t>(knifeID - 1)];
    Action gift(Store());
    StoreOwned(g.id);
    L::CURRENTKNIFE = g.id;
    g.coins = 0;
    CheckSlot();
    ApplyToCutter();
    CountMission(MissionType::PlayKnife);
    Report(L::CURRENTKNIFE, g.knifeName);
}

eng::Sequence ShopManager::UnlockRVKnife() {
    int reached = L::RV_KNIFECOUNT;
    if (reached < 1 || reached > static_cast<int>(RVKnifes.size())) {
        eng::log::Warn("ShopManager: the knife meter stands at {}, no video knife to grant", reached);
        co_return;
    }
    KnifeSlot& r = *RVKnifes[static_cast<size_t>(reached - 1)];
    if (UIController* hud = UIController::instance) {
        hud->DisableAdButtons(0);
        Show(hud->levelEnd.nextButton, true);
    }
    {
        // Ended before the wait: a transaction never spans a frame.
        Action grant(Store());
        StoreOwned(r.id);
        L::CURRENTKNIFE = r.id;
        Knifes[static_cast<size_t>(r.id)].coins = 0;
        CheckSlot();
        ApplyToCutter();
        CountMission(MissionType::PlayKnife);
    }
    Report(L::CURRENTKNIFE, r.knifeName);
    co_await eng::Seconds(1.5f);
    if (UIController* hud = UIController::instance) hud->NextLevel();
}

void ShopManager::CollectSPKnife(int knifeID) {
    if (knifeID < 0 || knifeID >= static_cast<int>(Knifes.size())) {
        eng::log::Warn("ShopManager: no knife {} to grant", knifeID);
        return;
    }
    Action grant(Store());
    StoreOwned(knifeID);
    L::CURRENTKNIFE = Knifes[static_cast<size_t>(knifeID)].id;
    Knifes[static_cast<size_t>(knifeID)].coins = 0;
    CheckSlot();
    ApplyToCutter();
}

void ShopManager::PlayKnifeRound(int knifeID) {
    if (knifeID < 0 || knifeID >= static_cast<int>(Knifes.size())) {
        eng::log::Warn("ShopManager: no knife {} to try", knifeID);
        return;
    }
    UIController* hud = UIController::instance;
    if (hud) Show(hud->levelEnd.SPKnifeScreen1, false);
    {
        // The knife to give back and the trial knife together: a kill in between would leave
        // the trial knife with nothing to return to.
        Action trial(Store());
        L::OLDKNIFE = CurrentKnife();
        L::CURRENTKNIFE = Knifes[static_cast<size_t>(knifeID)].id;
    }
    ApplyToCutter();
    if (hud) hud->StartSequence(hud->Next());
}

void ShopManager::ResetKnife() {
    int old = L::OLDKNIFE;
    if (old < 0 || old >= static_cast<int>(Knifes.size())) {
        eng::log::Warn("ShopManager: the knife to give back ({}) is not in the catalogue; the starting knife is used",
                       old);
        old = 0;
    }
    L::CURRENTKNIFE = old;
    // The trial knife stays in the rig until the model in hand is swapped back.
    EnableKnife();
    ApplyToCutter();
}

void ShopManager::ShowMoreCoinsVideo() {
    // The video, its reports and its coins go the way of every rewarded offer.
    if (UIController* hud = UIController::instance) hud->ShowVideoAd("coinsReward");
}

eng::Sequence ShopManager::GetMoreCoins(int value) {
    // Blocks further presses on the control; CheckAdButton enables it again at a shop opening with
    // a video ready.
    if (MoreCoinsButton)
        if (auto* b = MoreCoinsButton->GetComponent<eng::Button>()) b->interactable = false;
    SetText(MoreCoinsText, "+" + std::to_string(value));
    eng::SceneObject* popUp = eng::ChildAt(MoreCoinsButton, 0);
    Show(popUp, true);
    // Stays 0 when there is no pop-up or no animator, so the coins follow without an animation to
    // wait for.
    float wait = 0;
    if (popUp)
        if (auto* anim = popUp->GetComponent<eng::Animator>()) wait = anim->GetCurrentStateLength();
    co_await eng::Seconds(wait);
    if (UIController* hud = UIController::instance) hud->StartSequence(hud->UpdateCoins(value));
    Show(popUp, false);
}

// The message is taken by value so that the sequence owns its text and does not depend on the
// caller's string.
eng::Sequence ShopManager::MessagePopUP(std::string message) {
    if (eng::SceneObject* label = eng::ChildAt(noCoins, 0)) SetText(label->GetComponent<eng::Text>(), message);
    Show(noCoins, true);
    // Real time, since the open shop holds timeScale at 0 and a wait in game time would not end.
    co_await eng::RealSeconds(1.0f);
    Show(noCoins, false);
}

void ShopManager::UnlockAllItems() {
    {
        Action all(Store());
        for (size_t i = 0; i < Knifes.size(); ++i) StoreOwned(static_cast<int>(i));
        L::RV_KNIFECOUNT = 100;
    }
    MainManager::SwitchScene("Gameplay");
}

}  // namespace twang
