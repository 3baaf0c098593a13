/*
 * Takes a level from its deciding win or loss to the screen that follows. CURRENTGAMEPLAYSTATE
 * stores the state and SwitchState runs Won or Lost, which update the stored counters at once and
 * start a sequence for the timed part. GameCompleted pays the reward and ends either at the chest
 * screen, for a pinata, or in an interstitial whose callback, AfterPostLevelAd, chooses the next
 * screen. GameFailed leads through its own interstitial to the game over screen. The level kind
 * comes from the band bookkeeper, while the mystery and rescue flags come from LevelManager.
 */
#include "game/flow/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/haptics/Haptics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/core/Ref.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/EffectsController.h"
#include "game/cutting/InputManager.h"
#include "game/flow/LevelManager.h"
#include "game/missions/MissionManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/HapticsManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(GameManager);

namespace {
using L = LevelManager;
}  // namespace

void GameManager::Describe(eng::Describer& d) {
    d.field("currentGamePlayState", currentGamePlayState);
    d.field("currentMenuState", currentMenuState);
}

void GameManager::Awake() { eng::ClaimInstance(Instance, this); }

void GameManager::OnDestroy() { eng::ReleaseInstance(Instance, this); }

void GameManager::Start() {
    currentGamePlayState = GamePlayState::Menu;
    SwitchState();
    currentMenuState = MenuState::MainMenu;
    // Set even when there is no LevelManager to load a level, so it tells that the start was
    // reached, not that a level exists.
    levelStarted_ = true;
    if (LevelManager* l = LevelManager::instance) l->Init();
    else eng::log::Warn("GameManager: no LevelManager (the scene \"Level\" was skipped); no level is loaded");
}

GameType GameManager::CurrentGameType() {
    return BandManger::instance ? BandManger::instance->currentGameType : GameType::Normal;
}

void GameManager::CURRENTGAMEPLAYSTATE(GamePlayState s) {
    bool decision = s == GamePlayState::Win || s == GamePlayState::Lose;
    if (decision && decided_) {
        eng::log::Debug("GameManager: {} after the level was decided ({}); ignored", eng::EnumName(s),
                        eng::EnumName(currentGamePlayState));
        return;
    }
    // Latched before SwitchState runs, so a second decision made from inside Won or Lost is
    // dropped too. Writing currentGamePlayState directly, as Start does, goes round this latch.
    if (decision) decided_ = true;
    currentGamePlayState = s;
    SwitchState();
}

void GameManager::SwitchState() {
    switch (currentGamePlayState) {
        case GamePlayState::Win: Won(); break;
        case GamePlayState::Lose: Lost(); break;
        // Menu and Game are only stored; entering them starts nothing here.
        default: break;
    }
}

void GameManager::PlayWinSound() {
    AudioManager::PlaySFX(EnumAudioId::Correct2);
}

void GameManager::Won() {
    // Everything a win stores (counters, indices, coins, the chest schedule) is one commit: a
    // kill halfway through a level end must not leave an index advanced but not wrapped, or a
    // counter moved without the flag that goes with it.
    eng::PreferenceStore::Transaction levelEnd(eng::PreferenceStore::Current());
    LevelManager* lm = LevelManager::instance;
    bool mystery = lm && lm->mystryLevel;
    bool rescue = lm && lm->rescueLevel;
    UIController* hud = UIController::instance;
    // Only an ordinary level moves the level counters. A rescue win just plays out, and a level
    // flagged both mystery and rescue takes the mystery branch.
    if (!mystery && !rescue) {
        if (bonusKnife) {
            EffectsController* fx = EffectsController::instance;
            bonusKnife->SetActive(false);
            if (hud) Show(hud->coinText, false);
            if (fx && fx->coinCount != 0 && hud && hud->endCoinText) {
                Show(hud->endCoinText, true);
                if (eng::SceneObject* first = eng::ChildAt(hud->endCoinText, 0)) {
                    auto texts = first->GetComponentsInChildren<eng::Text>(true);
                    if (!texts.empty()) SetText(texts.back(), eng::format("+{}", fx->coinCount));
                }
            }
            if (fx) Show(eng::ChildAt(fx->fKnifeBG, 0), false);
        }
        if (lm && lm->spKnife) {
            L::SPKNIFE = 0;
            if (ShopManager* shop = ShopManager::instance) shop->ResetKnife();
        }
        if (hud) Show(hud->shopButton, false);
        CheckNextLevel();
        // Raised before GameCompleted is started, because OpenMissionScreen reads it there: with 2
        // stored, this win makes it 3 and the mission screen may open. A pinata win counts here
        // but not in LEVELORDER.
        L::LEVELCOUNT += 1;
        if (CurrentGameType() != GameType::Pinata) {
            L::LEVELORDER += 1;
            if (hud) {
                Show(hud->levelCompleted, true);
                hud->CheckBonusLevel();
                hud->CheckKnifeCount();
            }
        }
        PlayWinSound();
        StartSequence(GameCompleted());
    } else if (rescue && !mystery) {
        PlayWinSound();
        StartSequence(GameCompleted());
    } else {
        PlayWinSound();
        StartSequence(GameCompleted());
        // The mystery level's own manager may have moved the index on; wrap it at the end of the list.
        size_t count = lm ? lm->MysteryLevelTemplates.size() : 0;
        L::CURRENTMYSTERYLEVEL = LevelManager::InRange(L::CURRENTMYSTERYLEVEL, count);
    }
}

void GameManager::CheckNextLevel() {
    LevelManager* lm = LevelManager::instance;
    GameType type = CurrentGameType();
    // A pinata's index is CHESTLEVELCOUNT, which GameCompleted advances, so no level or mini game
    // counter moves here.
    if (type == GameType::Pinata) return;
    if (type == GameType::Normal) {
        // Each index is written once, already wrapped.
        L::CURRENTLEVEL = LevelManager::InRange(StoredInt::SaturatingAdd(L::CURRENTLEVEL, 1), lm ? lm->LevelTemplates.size() : 0);
        L::TOTALLEVELCOUNT += 1;
        return;
    }
    if (lm) lm->UpdateMiniGameCount();
}

void GameManager::StopKnifeEffects() {
    InputManager* knife = InputManager::instance;
    int id = knife ? knife->knifeID : 0;
    if (EffectsController* fx = EffectsController::instance) fx->StopGunParticle(id);
    // The null knife is passed on as it is; StopKnifeSound does nothing for it, while the particle
    // stop above falls back to id 0.
    StopKnifeSound(knife);
}

bool GameManager::OpenMissionScreen() {
    MissionManager* missions = MissionManager::instance;
    // The completed flag stays set when the count is still below 3, so a mission finished on the
    // first win is shown after the third.
    if (L::LEVELCOUNT < 3 || !missions || !missions->missionCompleted) return false;
    if (UIController* hud = UIController::instance) hud->OpenCloseMission(true);
    // Cleared so that one completion opens the screen once.
    missions->missionCompleted = false;
    return true;
}

eng::Sequence GameManager::GameCompleted() {
    StopKnifeEffects();
    UIController* hud = UIController::instance;
    if (hud) Show(ObjectOf(hud->level), false);
    GameType type = CurrentGameType();
    if (type != GameType::Pinata) {
        EffectsController* fx = EffectsController::instance;
        int coinCount = fx ? fx->coinCount : 0;
        if (type == GameType::Normal && hud) hud->CheerEnd();
        // The base reward is 20, so 15 collected coins pay 35. Mystery and rescue levels are paid
        // as well, as the test above looks only at the level kind.
        levelReward = coinCount + 20;
        if (hud) StartSequence(hud->UpdateCoins(levelReward));
        if (coinCount >= 1)
            if (HapticsManager* h = HapticsManager::instance) h->CoinContinusHaptics(1.3f);
    }
    if (BandManger* bands = BandManger::instance) bands->PlayAnimation();
    if (EffectsController* fx = EffectsController::instance) fx->OnGameEnd();

    if (type == GameType::Pinata) {
        int won = StoredInt::SaturatingAdd(L::CHESTLEVELCOUNT, 1);
        // Tested on the raw sum, before InRange fits it to the list for storing: a stored 1
        // becomes 2 and clears both totals.
        if (won == 2 || won == 3) {
            L::TOTALLEVELCOUNT = 0;
            L::TOTALMINICOUNT = 0;
        }
        size_t records = LevelManager::instance ? LevelManager::instance->PinataLevel.size() : 0;
        L::CHESTLEVELCOUNT = LevelManager::InRange(won, records);
        ResetPinataLevel();
        L::ENABLECHEST = 0;
        co_await eng::Seconds(2.0f);
        // The mission screen stops game time; this wait goes on once the player closed it.
        if (OpenMissionScreen()) co_await eng::Seconds(0.5f);
        int chests = L::CHESTLEVELCOUNT;
        if (chests == 1 || chests == 3 || chests == 4) {
            // The HUD is looked up again after a wait, since the one fetched at the start may be
            // gone by then.
            if ((hud = UIController::instance)) hud->ShowRateUsPopupAfterLevel();
            co_await eng::Seconds(0.5f);
        }
        if ((hud = UIController::instance)) {
            Show(hud->chestScreen, true);
            hud->adSequence = StartSequence(hud->ActivatAdButton("bonusReward", L::LEVELCOUNT, std::string()));
        }
        // A pinata win ends at the chest screen and never reaches the interstitial below.
        co_return;
    }

    co_await eng::Seconds(2.0f);
    if (OpenMissionScreen()) co_await eng::Seconds(0.5f);
    // The advert may close after this scene is gone (a reload while it shows).
    eng::Ref<GameManager> self(this);
    PublisherServices::PlayInterstitial("post-level", [self] {
        if (GameManager* g = self.get()) g->AfterPostLevelAd();
    });
}

// Runs when the interstitial calls back. Mystery and rescue levels go straight to the next level;
// others get the end screen with the knife meter unless the shop has no video knife left. Without
// a shop that check is skipped and the meter is shown.
void GameManager::AfterPostLevelAd() {
    LevelManager* lm = LevelManager::instance;
    UIController* hud = UIController::instance;
    if (!hud) return;
    if (lm && (lm->mystryLevel || lm->rescueLevel)) {
        hud->NextLevel();
        return;
    }
    ShopManager* shop = ShopManager::instance;
    if (shop && L::RV_KNIFECOUNT >= shop->RVKnifeCount()) {
        hud->NextLevel();  // every video knife is unlocked: nothing for the knife meter to offer
        return;
    }
    Show(hud->GamePlayScreen, false);
    Show(hud->EndScreen, true);
    StartSequence(hud->KnifeLoading());
}

void GameManager::Lost() {
    PlayFailureHaptics();
    if (UIController* hud = UIController::instance) Show(hud->shopButton, false);
    StopKnifeEffects();
    LevelManager::UpdateLevelStartType(1);
    StartSequence(GameFailed());
}

// The play screen goes at once, but the game over screen waits one second and then for the
// advert's callback.
eng::Sequence GameManager::GameFailed() {
    if (UIController* hud = UIController::instance) Show(hud->GamePlayScreen, false);
    co_await eng::Seconds(1.0f);
    eng::Ref<GameManager> self(this);
    PublisherServices::PlayInterstitial("fail", [self] {
        // The HUD would be found through its instance even after a reload, so without this check
        // the game over screen could open over a new scene's level.
        if (!self.get()) return;
        if (UIController* hud = UIController::instance) Show(hud->GameOverScreen, true);
    });
}

// Polls once a second until a rewarded video is ready. The last child of each ad button is shown
// while none is.
eng::Sequence GameManager::checkInternetConnection() {
    for (;;) {
        UIController* hud = UIController::instance;
        bool ready = PublisherServices::IsRewardedVideoReady();
        if (hud)
            for (eng::SceneObject* b : hud->NewAdButtons)
                if (b && b->transform.childCount() > 0)
                    b->transform.GetChild(b->transform.childCount() - 1)->gameObject()->SetActive(!ready);
        // Tested after the buttons are updated, so the final pass hides those children before the
        // sequence ends.
        if (ready) co_return;
        co_await eng::Seconds(1.0f);
    }
}

void GameManager::ResetPinataLevel() {
    eng::log::Debug("CHESTLEVELCOUNT {}", static_cast<int>(L::CHESTLEVELCOUNT));
    size_t count = LevelManager::instance ? LevelManager::instance->PinataLevel.size() : 0;
    L::CHESTLEVELCOUNT = LevelManager::InRange(L::CHESTLEVELCOUNT, count);
}

}  // namespace twang

namespace twang {

void GameManager::StopKnifeSound(InputManager* knife) {
    if (!knife || !knife->scissor) return;
    eng::Transform& rig = knife->scissor->transform;
    // The id doubles as the child index of the knife model in the rig: with 5 children, 0 to 4
    // pass and anything else has no sound to stop.
    if (knife->knifeID < 0 || knife->knifeID >= rig.childCount()) return;
    if (auto* sound = rig.GetChild(knife->knifeID)->gameObject()->GetComponent<eng::AudioSource>()) sound->Stop();
}

void GameManager::PlayFailureHaptics() { eng::Haptics::Failure(); }

}  // namespace twang
