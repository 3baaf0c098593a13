// After a level: moving on once per scene, the offers of other levels (mystery, rescue, the
// special-knife screens), the chest level count, the transition and the reload, and the retry:
// the level-end record.
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/scene/Pool.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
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

void MakeInert(eng::Button* b) {
    if (b) b->interactable = false;
}
}  // namespace

void UIController::LevelEnd::Describe(eng::Describer& d) {
    d.field("EndScreen", EndScreen);
    d.field("GameOverScreen", GameOverScreen);
    d.field("gameOverBlast", gameOverBlast);
    d.field("gameOverKnife", gameOverKnife);
    d.field("chestScreen", chestScreen);
    d.field("levelCompleted", levelCompleted);
    d.field("levelRewardText", levelRewardText);
    d.field("nextButton", nextButton);
    d.field("Continue", Continue);
    d.field("pinataNext", pinataNext);
    d.field("mysteryLevelScreen", mysteryLevelScreen);
    d.field("mysteryLevelScreen2", mysteryLevelScreen2);
    d.field("RescueLevel", RescueLevel);
    d.field("SPKnifeScreen1", SPKnifeScreen1);
    d.field("SPKnifeScreen2", SPKnifeScreen2);
    d.field("sceneTransition", sceneTransition);
}

int UIController::MysteryPeriod(int offersShown) {
    if (offersShown <= 0) return 9;
    if (offersShown == 1) return 10;
    if (offersShown <= 10) return 11;
    return 12;
}

int UIController::ChestPeriod(int morePinata, int chestLevelsPlayed) {
    if (morePinata != 0) return chestLevelsPlayed == 0 ? 2 : 3;
    switch (chestLevelsPlayed) {
        case 0:
            return 2;
        case 1:
            return 3;
        case 2:
            return 5;
        default:
            return 10;
    }
}

void UIController::NextLevel() {
    // A scene already leaving has moved on, whatever path started its Next.
    if (levelEnd.nextButtonClicked || levelEnd.leaving) return;
    levelEnd.nextButtonClicked = true;
    LevelManager* lm = LevelManager::instance;
    if (lm && (lm->mystryLevel || lm->rescueLevel)) {
        lm->mystryLevel = false;
        L::RESCUELEVEL = 0;
        lm->rescueLevel = false;
        StartNext();
        return;
    }
    CheckMysterLevel();
}

void UIController::NextButton() {
    // With the triple-coin offer on, its own controls move on.
    if (L::TRIPLECOIN == 0) NextLevel();
}

void UIController::CheckMysterLevel() {
    LevelManager* lm = LevelManager::instance;
    // The count and the offers-shown counter move together.
    eng::PreferenceStore::Transaction offerCount(eng::PreferenceStore::Current());
    int period = MysteryPeriod(L::MYSTERYLEVELCOUNT);
    int count = StoredInt::SaturatingAdd(L::MYSTERYCOUNT, 1);
    bool offer = count != 0 && period > 0 && count % period == 0;
    // Written once: the count reaches the period and starts again in one store.
    L::MYSTERYCOUNT = offer ? 0 : count;
    if (offer) {
        eng::SceneObject* screen = L::ANIMATEDRV != 0 ? levelEnd.mysteryLevelScreen2 : levelEnd.mysteryLevelScreen;
        if (!screen) {
            // A layout without the offer would leave the player on the end screen for good.
            eng::log::Warn("UIController: no mystery offer screen in the layout; moving on");
            StartNext();
            return;
        }
        Show(screen, true);
        L::MYSTERYLEVELCOUNT += 1;
        offers.adSequence = StartSequence(ActivatAdButton("mysteryLevelReward", L::LEVELCOUNT, std::string()));
        return;
    }
    if (L::KNIFETEASER != 0) {
        bool trial = lm && lm->spKnife;
        if (L::LEVELCOUNT == 3 && !trial && levelEnd.SPKnifeScreen1) {
            L::SPKNIFE = 1;
            Show(levelEnd.SPKnifeScreen1, true);
            return;
        }
        ShopManager* shop = ShopManager::instance;
        if (trial && levelEnd.SPKnifeScreen2 && shop && shop->Knifes.size() > kSpecialKnife) {
            Show(levelEnd.SPKnifeScreen2, true);
            offers.adSequence = StartSequence(
                ActivatAdButton("specialKnifeReward", L::LEVELCOUNT, shop->Knifes[kSpecialKnife].knifeName));
            return;
        }
        // The triple-coin offer owns the move-on while its controls are up; anywhere else (the
        // knife offer watched, every video knife already out) nothing else would move on.
        const std::vector<eng::SceneObject*>& video = offers.AdButton;
        if (L::TRIPLECOIN != 0 && video.size() > 6 && video[6] && video[6]->activeInHierarchy()) return;
    }
    StartNext();
}

void UIController::StartNext() {
    // Once a scene is leaving nothing may move it on again: a second Next would consume a
    // second offer (the mystery count, its report) over the transition to a level that is not it.
    if (levelEnd.leaving) return;
    StartSequence(Next());
}

eng::Sequence UIController::Next() {
    if (levelEnd.leaving) co_return;
    levelEnd.leaving = true;
    levelEnd.nextButtonClicked = true;
    // No control of a screen that is going reacts any more (the chest screen's shop, a decline
    // pressed during the fade): the whole play interface is held from here to the reload.
    eng::CanvasGroup* held = gameObject->GetComponent<eng::CanvasGroup>();
    if (!held) held = gameObject->AddComponent<eng::CanvasGroup>();
    held->interactable = false;
    eng::Haptics::Light();
    MakeInert(levelEnd.Continue);
    if (levelEnd.nextButton && levelEnd.nextButton->transform.childCount() > 2)
        MakeInert(levelEnd.nextButton->transform.GetChild(2)->gameObject()->GetComponent<eng::Button>());
    MakeInert(levelEnd.pinataNext);
    if (levelEnd.sceneTransition) levelEnd.sceneTransition->SetTrigger("FadeIn");
    // The level's kind is read before its template goes back to the pool with everything else.
    bool pinata = GameManager::CurrentGameType() == GameType::Pinata;
    eng::ObjectPool::ReturnAll();
    co_await eng::Seconds(0.5f);
    if (pinata) {
        PublisherServices::PlayInterstitial("post-level", [] { MainManager::SwitchScene("Gameplay"); });
    } else {
        MainManager::SwitchScene("Gameplay");
    }
}

void UIController::LoadMysterLevel(bool value) {
    if (levelEnd.leaving) return;
    if (!value) L::MYSTERYLEVEL = 0;
    Show(L::ANIMATEDRV != 0 ? levelEnd.mysteryLevelScreen2 : levelEnd.mysteryLevelScreen, false);
    if (LevelManager* lm = LevelManager::instance) lm->mystryLevel = value;
    StartNext();
}

void UIController::LoadRescueLevel(bool value) {
    if (levelEnd.leaving) return;
    if (!value) L::RESCUELEVEL = 0;
    Show(levelEnd.RescueLevel, false);
    if (LevelManager* lm = LevelManager::instance) lm->rescueLevel = value;
    StartNext();
}

void UIController::CheckRescueLevel() {
    LevelManager* lm = LevelManager::instance;
    if (lm && lm->rescueLevel) {
        Show(levelEnd.RescueLevel, false);
        StartNext();
        return;
    }
    if (!lm || !levelEnd.RescueLevel || lm->RescueLevel.empty()) {
        StartNext();
        return;
    }
    // Past the last record the offers start again from the first, as every other template list
    // of the game does: a player who has freed every animal is offered the first one again.
    // The wrap and the step on are one commit.
    {
        eng::PreferenceStore::Transaction offer(eng::PreferenceStore::Current());
        L::CURRENTRESCUELEVEL = LevelManager::InRange(L::CURRENTRESCUELEVEL, lm->RescueLevel.size());
        Show(levelEnd.RescueLevel, true);
        UpdateRescueLevelIcon();
        L::CURRENTRESCUELEVEL += 1;
    }
    offers.adSequence = StartSequence(ActivatAdButton("rescueLevelReward", L::LEVELCOUNT, std::string()));
}

void UIController::UpdateRescueLevelIcon() {
    LevelManager* lm = LevelManager::instance;
    int index = L::CURRENTRESCUELEVEL;
    if (!lm || index < 0 || index >= static_cast<int>(lm->RescueLevel.size())) return;
    const ::twang::RescueLevel& record = lm->RescueLevel[static_cast<size_t>(index)];
    eng::SceneObject* panel = eng::ChildAt(levelEnd.RescueLevel, 0);
    if (eng::SceneObject* iconObject = eng::ChildAt(eng::ChildAt(panel, 3), 0))
        // A record without a picture keeps the layout's.
        if (auto* icon = iconObject->GetComponent<eng::Image>(); icon && record.Icon) icon->sprite = record.Icon;
    // The description is a phrase of the level data, shown in the player's language.
    if (eng::SceneObject* description = eng::ChildAt(panel, 4))
        SetText(description->GetComponent<eng::Text>(), eng::Localization::Get().Translate(record.LevelDescription));
}

void UIController::SkipML() {
    if (AnalyticsManager* a = AnalyticsManager::instance)
        a->ML_Skipped(L::CURRENTMYSTERYLEVEL.plus(1), L::MLFAILED != 0 ? "fail" : "new");
    {
        // The skip is one commit, its index stored once and already wrapped.
        eng::PreferenceStore::Transaction skip(eng::PreferenceStore::Current());
        LevelManager* lm = LevelManager::instance;
        size_t templates = lm ? lm->MysteryLevelTemplates.size() : 0;
        L::CURRENTMYSTERYLEVEL = LevelManager::InRange(StoredInt::SaturatingAdd(L::CURRENTMYSTERYLEVEL, 1), templates);
        L::MYSTERYLEVEL = 0;
        L::MLFAILED = 0;
    }
    NextLevel();
}

UIController::ChestCount UIController::CheckBonusLevel(int chestCount, int morePinata, int chestLevelsPlayed) {
    int period = ChestPeriod(morePinata, chestLevelsPlayed);
    int count = StoredInt::SaturatingAdd(chestCount, 1);
    if (count >= period) return {0, true};
    return {count, false};
}

void UIController::ShowGameOver() {
    // The player's own knife waits on the card for another go.
    ShopManager* shop = ShopManager::instance;
    if (levelEnd.gameOverKnife && shop) {
        size_t k = static_cast<size_t>(std::max(0, shop->CurrentKnife()));
        if (k < shop->Knifes.size() && shop->Knifes[k].shopIcon)
            levelEnd.gameOverKnife->sprite = shop->Knifes[k].shopIcon;
    }
    Show(levelEnd.GameOverScreen, true);
}

void UIController::Retry() {
    if (levelEnd.leaving) return;
    if (L::MYSTERYLEVEL == 1 && L::MLFAILED == 0) L::MLFAILED = 1;
    eng::Haptics::Light();
    if (levelEnd.sceneTransition) levelEnd.sceneTransition->SetTrigger("FadeIn");
    eng::ObjectPool::ReturnAll();
    MainManager::SwitchScene("Gameplay");
}

}  // namespace twang
