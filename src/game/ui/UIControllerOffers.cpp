// The rewarded offers of the level end and of play: showing an offer's video and decline
// controls, playing its video, what the video grants (or what leaving it early does), the chest
// bonus lead-in, the triple-coin pay-out and the end screen's knife meter.
//
// A video's end arrives later, from the ad network, maybe after the screens changed: it is taken
// only once, and only while the scene that showed the offer is still there and not already
// leaving (eng::Ref, `levelEnd.leaving`). The offers record is this file's.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cutting/CounterArrow.h"
#include "game/cutting/InputManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/minigames/PinataManager.h"
#include "game/missions/MissionManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {
using L = LevelManager;

// The knife whose trial level leads to the offer to keep it.
constexpr size_t kSpecialKnife = 24;
// The coins of the shop's more-coins video.
constexpr int kMoreCoins = 250;
// Offer indices of the controls (AdButton, NoThanks).
constexpr int kKnifeOffer = 0, kBonusPlayable = 1, kMysteryOffer = 2, kRescueOffer = 3, kSpecialOffer = 4,
              kBonusStandard = 5, kTripleOffer = 6, kMysteryAnimated = 7;
// The colour of the unlock line: the meter's own pink.
constexpr eng::Color kUnlockColour{247 / 255.0f, 100 / 255.0f, 1.0f, 1.0f};

bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

eng::SceneObject* At(const std::vector<eng::SceneObject*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

eng::Text* TextAt(eng::SceneObject* o) { return o ? o->GetComponent<eng::Text>() : nullptr; }

// The video knife the meter stands at, or null past the list (a stored count out of range).
KnifeSlot* VideoKnife(int index) {
    ShopManager* shop = ShopManager::instance;
    if (!shop || index < 0 || index >= shop->RVKnifeCount()) return nullptr;
    return shop->RVKnifes[static_cast<size_t>(index)];
}

int MeterKnife() { return std::max(0, static_cast<int>(L::RV_KNIFECOUNT)); }
}  // namespace

void UIController::Offers::Describe(eng::Describer& d) {
    d.field("chestPercentage", chestPercentage);
    d.field("KnifeUnlocked", KnifeUnlocked);
    d.field("KnifeDescription", KnifeDescription);
    d.field("ChestUnfilled", ChestUnfilled);
    d.field("ChestFill", ChestFill);
    d.field("AdButton", AdButton);
    d.field("NoThanks", NoThanks);
    d.field("NewAdButtons", NewAdButtons);
    d.field("arrowCoin", arrowCoin);
    d.field("newRewardText", newRewardText);
}

// ---- The knife ratio and the meter's arithmetic --------------------------------------------------

int UIController::KnifeRatio(int moreKnife, int rvKnifeCount) {
    if (moreKnife != 0) return rvKnifeCount == 2 || rvKnifeCount == 5 || rvKnifeCount == 8 ? 3 : 4;
    if (rvKnifeCount <= 0) return 4;
    return rvKnifeCount <= 5 ? 10 : 15;
}

// The meter climbs from (k - 1) / R by a hundredth a frame. Counted in hundredths of a level so
// that the frame at which it reaches k / R does not depend on float rounding.
float UIController::MeterFill(int knifeCount, int ratio, int frames) {
    if (ratio <= 0) return 1;
    double v = (static_cast<double>(knifeCount - 1) * 100 + static_cast<double>(frames) * ratio) / (100.0 * ratio);
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

int UIController::MeterPercent(int knifeCount, int ratio, int frames) {
    if (ratio <= 0) return 100;
    long long hundredths = static_cast<long long>(knifeCount - 1) * 100 + static_cast<long long>(frames) * ratio;
    if (hundredths <= 0) return 0;
    return static_cast<int>(std::min<long long>(100, hundredths / ratio));
}

int UIController::MeterFrames(int ratio) { return ratio <= 0 ? 0 : (100 + ratio - 1) / ratio; }

void UIController::ShowMeter(float fill, int percent) {
    SetFill(offers.ChestFill, fill);
    SetText(offers.chestPercentage, std::to_string(percent) + "%");
}

void UIController::UpdateKnifeFillUI() {
    KnifeSlot* r = VideoKnife(MeterKnife());
    if (!r) return;
    if (offers.ChestUnfilled) offers.ChestUnfilled->sprite = r->shopIcon;
    if (offers.ChestFill) offers.ChestFill->sprite = r->shopIcon;
    SetText(TextAt(offers.KnifeDescription), eng::Localization::Get().Translate(r->knifeDescription));
    // The power line is a phrase like every line the player reads ("POWER 3" in the player's words).
    SetText(TextAt(eng::ChildAt(offers.KnifeDescription, 0)), eng::Localization::Get().Translate(r->knifePower));
}

int UIController::CheckKnifeCount(int knifeCount, int ratio) {
    // A stored count outside 0..R (a damaged store) is read as the nearest end of the meter.
    int count = std::clamp(knifeCount, 0, std::max(0, ratio));
    return count < ratio ? count + 1 : count;
}

eng::Sequence UIController::KnifeLoading() {
    int reached = MeterKnife();
    if (!VideoKnife(reached)) {
        // Every video knife is out already: there is nothing to fill for.
        NextLevel();
        co_return;
    }
    UpdateKnifeFillUI();
    int ratio = KnifeRatio(L::MOREKNIFE, reached);
    int count = std::clamp(static_cast<int>(L::KNIFECOUNT), 0, ratio);
    offers.knifeUnlocked = count >= ratio;
    // With the triple-coin switch on the next control does nothing: the offer's controls lead on.
    if (offers.knifeUnlocked || L::TRIPLECOIN == 1) Show(levelEnd.nextButton, false);
    ShowMeter(MeterFill(count, ratio, 0), MeterPercent(count, ratio, 0));
    co_await eng::Seconds(0.5f);
    // One hundredth a frame. The wait is for the next frame, not the end of this one: woken by
    // the 0.5 s wait early in a frame, an end-of-frame wait would take two steps in its first frame.
    for (int frame = 1, frames = MeterFrames(ratio); frame <= frames; ++frame) {
        ShowMeter(MeterFill(count, ratio, frame), MeterPercent(count, ratio, frame));
        co_await eng::NextFrame();
    }
    if (!offers.knifeUnlocked) {
        co_await eng::Seconds(0.8f);
        if (L::TRIPLECOIN == 1) {
            Show(offers.newRewardText, true);
            offers.adSequence = StartSequence(ActivatAdButton("tripleCoinReward", L::LEVELCOUNT, std::string()));
        } else {
            NextLevel();
        }
        co_return;
    }
    co_await eng::Seconds(0.1f);
    KnifeSlot* r = VideoKnife(reached);
    if (!r) co_return;
    KnifeSlot knife = *r;  // the record as it stands now: the shop may redraw its slots meanwhile
    Show(ObjectOf(offers.chestPercentage), false);
    Show(offers.KnifeDescription, true);
    if (eng::Text* line = TextAt(offers.KnifeUnlocked)) {
        eng::Localization& loc = eng::Localization::Get();
        line->color = kUnlockColour;
        bool turkish = loc.language() == "Turkish";
        SetText(line, eng::UpperCase(loc.Translate(knife.knifeName) + "\n" + loc.Translate("UNLOCKED!"), turkish));
    }
    if (AnalyticsManager* a = AnalyticsManager::instance) a->ItemEligible(knife.id, "knife", knife.knifeName);
    {
        // The meter moves on to the next knife in one commit, watched or not.
        eng::PreferenceStore::Transaction unlock(eng::PreferenceStore::Current());
        L::RV_KNIFECOUNT = reached + 1;
        L::KNIFECOUNT = 0;
    }
    if (offers.ChestFill)
        if (auto* anim = offers.ChestFill->gameObject->GetComponentInParent<eng::Animator>()) anim->SetEnabled(true);
    offers.adSequence = StartSequence(ActivatAdButton("knifeReward", L::LEVELCOUNT, knife.knifeName));
}

// ---- Showing an offer ----------------------------------------------------------------------------

int UIController::OfferIndex(const std::string& location) const {
    if (Shown(levelEnd.mysteryLevelScreen)) return kMysteryOffer;
    if (Shown(levelEnd.mysteryLevelScreen2)) return kMysteryAnimated;
    if (Shown(levelEnd.RescueLevel)) return kRescueOffer;
    if (Shown(levelEnd.SPKnifeScreen2)) return kSpecialOffer;
    if (location == "bonusReward") return L::PLAYABLERV != 0 ? kBonusPlayable : kBonusStandard;
    if (location == "tripleCoinReward") return kTripleOffer;
    return -1;
}

eng::Sequence UIController::ActivatAdButton(std::string location, int lastMissionID, std::string knifeName) {
    int index = OfferIndex(location);
    if (index < 0) index = kKnifeOffer;
    // No ad network: a video control would wait for ever. The offer's way on shows at once.
    if (!PublisherServices::ServesVideos()) {
        Show(At(offers.AdButton, index), false);
        Show(At(offers.NoThanks, index), true);
        co_return;
    }
    if (AnalyticsManager* a = AnalyticsManager::instance) {
        if (location == "knifeReward" || location == "specialKnifeReward")
            a->RVKnifeImpression(location, lastMissionID, knifeName);
        else if (location == "mysteryLevelReward")
            a->RVImpression(location, lastMissionID, std::to_string(L::MYSTERYLEVELCOUNT));
        else if (location == "rescueLevelReward")
            a->RVImpression(location, lastMissionID, std::to_string(L::CURRENTRESCUELEVEL));
        else
            a->RVImpression(location, lastMissionID, std::nullopt);
    }
    if (L::ADNOTREADY == 1)
        if (GameManager* g = GameManager::Instance) g->StartSequence(g->checkInternetConnection());
    // The meter's knife offer shows its own controls only: the other offers' controls sit on
    // screens of their own, whose decline controls must keep their wait when those screens come.
    Show(At(offers.AdButton, index), true);
    co_await eng::Seconds(3.0f);
    if (index == kBonusPlayable) {
        // Once the player started the lead-in the decline control stays away.
        eng::SceneObject* claim = eng::ChildAt(At(offers.AdButton, kBonusPlayable), 2);
        auto* anim = claim ? claim->GetComponent<eng::Animator>() : nullptr;
        if (!anim || !anim->enabled()) co_return;
    }
    Show(At(offers.NoThanks, index), true);
}

void UIController::DisableAdButtons(int i) {
    Show(At(offers.AdButton, i), false);
    Show(At(offers.NoThanks, i), false);
}

void UIController::SkipSPKnife() {
    Show(levelEnd.SPKnifeScreen2, false);
    StartNext();
}

void UIController::SkipSPKnifeTrial() {
    if (levelEnd.leaving) return;
    // Declined: the next scene is no trial, so no offer to keep a knife never tried follows.
    L::SPKNIFE = 0;
    Show(levelEnd.SPKnifeScreen1, false);
    StartNext();
}

// ---- Playing a video -----------------------------------------------------------------------------

void UIController::ShowVideoAd(std::string value) {
    if (offers.adSequence.valid()) StopSequence(offers.adSequence);
    offers.adSequence = {};
    ShopManager* shop = ShopManager::instance;
    int level = L::LEVELCOUNT;
    std::optional<std::string> item;
    bool knife = false;
    if (value == "floatingKnifeReward" || value == "coinsReward") {
        level += 1;
    } else if (value == "knifeReward") {
        knife = true;
        if (KnifeSlot* r = VideoKnife(L::RV_KNIFECOUNT.plus(-1))) item = r->knifeName;
    } else if (value == "specialKnifeReward") {
        knife = true;
        if (shop && shop->Knifes.size() > kSpecialKnife) item = shop->Knifes[kSpecialKnife].knifeName;
    } else if (value == "mysteryLevelReward") {
        item = std::to_string(L::MYSTERYLEVELCOUNT);
    } else if (value == "rescueLevelReward") {
        item = std::to_string(L::CURRENTRESCUELEVEL);
    }
    if (AnalyticsManager* a = AnalyticsManager::instance) {
        if (knife)
            a->RVKnifeClicked(value, level, item);
        else
            a->RVClicked(value, level, item);
    }
    if (PublisherServices::IsRewardedVideoReady()) {
        eng::Ref<UIController> self(this);
        auto taken = std::make_shared<bool>(false);
        PublisherServices::PlayRewardedVideo(value, [self, taken, value, level, item](bool rewarded) {
            if (*taken) {
                eng::log::Warn("UIController: the video for \"{}\" ended twice; the second end is ignored", value);
                return;
            }
            *taken = true;
            UIController* hud = self.get();
            if (!hud) {
                eng::log::Info("UIController: the video for \"{}\" ended after its scene was gone; nothing granted",
                               value);
                return;
            }
            hud->VideoDone(value, level, item, rewarded);
        });
        return;
    }
    int decline = -1;
    if (value == "bonusReward")
        decline = kBonusPlayable;
    else if (value == "knifeReward")
        decline = kKnifeOffer;
    else if (value == "mysteryLevelReward")
        decline = Shown(levelEnd.mysteryLevelScreen2) ? kMysteryAnimated : kMysteryOffer;
    else if (value == "rescueLevelReward")
        decline = kRescueOffer;
    else if (value == "specialKnifeReward")
        decline = kSpecialOffer;
    else if (value == "tripleCoinReward")
        decline = kTripleOffer;
    Show(At(offers.NoThanks, decline), true);
    // A phrase key: the toast's label translates it.
    StartSequence(MessagePopUP(PublisherServices::HasInternet() ? "NO ADS AVAILABLE" : "NO INTERNET CONNECTION"));
}

void UIController::VideoDone(const std::string& value, int level, const std::optional<std::string>& item,
                             bool rewarded) {
    if (levelEnd.leaving) {
        eng::log::Info("UIController: the video for \"{}\" ended as the level was leaving; nothing granted", value);
        return;
    }
    // Whatever a reward stores at once (a knife owned and in the hand, its mission counts, the
    // next scene's level flag) is one commit; what a grant pays after its animation (the shop's
    // more coins) is a single write of its own.
    eng::PreferenceStore::Transaction grant(eng::PreferenceStore::Current());
    AnalyticsManager* a = AnalyticsManager::instance;
    ShopManager* shop = ShopManager::instance;
    if (value == "knifeReward") {
        if (!rewarded) {
            // The player may try again or decline.
            Show(At(offers.AdButton, kKnifeOffer), true);
            Show(At(offers.NoThanks, kKnifeOffer), true);
            return;
        }
        if (a) a->RVKnifeWatched(value, level, item);
        if (shop)
            shop->StartSequence(shop->UnlockRVKnife());
        else
            NextLevel();
    } else if (value == "specialKnifeReward") {
        if (!rewarded) {
            SkipSPKnife();
            return;
        }
        if (a) a->RVKnifeWatched(value, level, item);
        if (shop) shop->CollectSPKnife(static_cast<int>(kSpecialKnife));
        Show(levelEnd.SPKnifeScreen2, false);
        StartNext();
    } else if (value == "mysteryLevelReward") {
        if (!rewarded) {
            LoadMysterLevel(false);
            return;
        }
        if (a) a->RVWatched(value, level, item);
        L::MYSTERYLEVEL = 1;
        LoadMysterLevel(true);
    } else if (value == "rescueLevelReward") {
        if (!rewarded) {
            LoadRescueLevel(false);
            return;
        }
        if (a) a->RVWatched(value, level, item);
        L::RESCUELEVEL = 1;
        LoadRescueLevel(true);
    } else if (value == "bonusReward") {
        if (!rewarded) {
            DisableAdButtons(L::PLAYABLERV != 0 ? kBonusPlayable : kBonusStandard);
            StartNext();
            return;
        }
        if (a) a->RVWatched(value, level, item);
        if (PinataManager* pinata = PinataManager::instance)
            pinata->StartSequence(pinata->MultiplyCoins());
        else
            NextLevel();
    } else if (value == "tripleCoinReward") {
        if (!rewarded) {
            StartNext();
            return;
        }
        if (a) a->RVWatched(value, level, item);
        DisableAdButtons(kTripleOffer);
        StartSequence(TripleCoin());
    } else if (value == "floatingKnifeReward") {
        if (!rewarded) return;
        if (a) a->RVWatched(value, level, item);
        if (MissionManager* m = MissionManager::instance)
            m->UpdateMissionCount(MissionType::FloatingKnife, MissionType::FloatingKnife);
        if (LevelManager* lm = LevelManager::instance) lm->bonusKnife = 1;
        Show(hud.shopButton, false);
        if (InputManager* input = InputManager::instance) input->BonusKnifeProperties();
    } else if (value == "coinsReward") {
        if (!rewarded) return;
        if (a) a->RVWatched(value, level, item);
        if (shop)
            shop->StartSequence(shop->GetMoreCoins(kMoreCoins));
        else
            StartSequence(UpdateCoins(kMoreCoins));
    }
}

// ---- The chest bonus and the triple coins ------------------------------------------------------------

void UIController::GetBonusReward() {
    if (!PublisherServices::IsRewardedVideoReady()) {
        ShowVideoAd("bonusReward");
        return;
    }
    StartSequence(BonusLeadIn());
}

eng::Sequence UIController::BonusLeadIn() {
    Show(At(offers.NoThanks, kBonusPlayable), false);
    eng::SceneObject* offer = At(offers.AdButton, kBonusPlayable);
    if (eng::SceneObject* claim = eng::ChildAt(offer, 2)) {
        if (auto* anim = claim->GetComponent<eng::Animator>()) anim->SetEnabled(false);
        if (auto* button = claim->GetComponent<eng::Button>()) button->interactable = false;
    }
    if (eng::SceneObject* press = eng::ChildAt(offer, 1))
        if (auto* anim = press->GetComponent<eng::Animator>()) anim->SetEnabled(true);
    if (offers.arrowCoin)
        if (auto* arrow = offers.arrowCoin->GetComponent<CounterArrow>()) arrow->StopArrow();
    co_await eng::Seconds(1.3f);
    ShowVideoAd("bonusReward");
}

eng::Sequence UIController::TripleCoin() {
    int reward = GameManager::Instance ? GameManager::Instance->levelReward : 0;
    StartSequence(UpdateCoins(2 * reward));
    std::string line = eng::Localization::Get().Translate("Reward: {0}");
    if (size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(3 * reward));
    SetText(TextAt(offers.newRewardText), line);
    // Real time: the pay-out goes on whatever holds game time.
    co_await eng::RealSeconds(0.5f);
    StartNext();
}

}  // namespace twang
