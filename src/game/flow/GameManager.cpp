#include "game/flow/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/haptics/Haptics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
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
    levelStarted_ = true;
    if (LevelManager* l = LevelManager::instance)
        l->Init();
    else
        eng::log::Warn("GameManager: no LevelManager (the scene \"Level\" was skipped); no level is loaded");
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
        case GamePlayState::Win:
            Won();
            break;
        case GamePlayState::Lose:
            Lost();
            break;
        default:
            break;
    }
}

void GameManager::PlayWinSound() { AudioManager::PlaySFX(EnumAudioId::Correct2); }

GameManager::LevelResult GameManager::StoreLevelResult(GamePlayState outcome) {
    // The order of a level end; every step relies on the ones before it.
    //
    //  1. The deciding part reports the level (AnalyticsManager) and sets Win or Lose: the band
    //     bookkeeper when the last band is cut (BandManger::CheckWinState), else the level's
    //     mini-game manager. Only the first decision of a scene counts (CURRENTGAMEPLAYSTATE).
    //  2. Won or Lost hides what belongs to play (the bonus knife and its coin label), then calls
    //     this function, which works out and stores the whole result in one commit, so a kill
    //     at any write leaves all of it or none:
    //       a loss:  the start type "retry";
    //       a win:   a shooting level moves the mystery list on (its levels are the mystery
    //                levels); an ordinary win (not mystery, not rescue) hands a trial knife back
    //                (SPKNIFE, CURRENTKNIFE), moves the template index on (CheckNextLevel),
    //                counts LEVELCOUNT and, unless it was a chest level, LEVELORDER, the chest
    //                count (CheckBonusLevel) and the knife meter (CheckKnifeCount); every win but
    //                a chest level pays 20 coins and the bonus knife's (EffectsController's
    //                coinCount, counted by HitSound as the bands were cut); a chest level moves
    //                the chest record on and clears ENABLECHEST; a mystery index past the end of
    //                its list starts again.
    //  3. Won shows the level completed, plays the jingle and starts GameCompleted, which counts
    //     the coin labels up from what this function stored (the HUD only shows it), plays the
    //     level-end animation and particles, and after 2 s of game time opens the mission screen
    //     (a completed mission), then the chest screen's bonus offer or the "post-level"
    //     interstitial; Lost starts GameFailed: 1 s, the "fail" interstitial, the game-over screen.
    //  4. The HUD's level-end flow takes over (the knife meter and its offers, NextLevel, Next),
    //     and the reload of "Gameplay" starts the next level from what was stored here.
    LevelResult r;
    eng::PreferenceStore::Transaction levelEnd(eng::PreferenceStore::Current());
    if (outcome != GamePlayState::Win) {
        LevelManager::UpdateLevelStartType(1);
        return r;
    }
    r.won = true;
    LevelManager* lm = LevelManager::instance;
    bool mystery = lm && lm->mystryLevel;
    bool rescue = lm && lm->rescueLevel;
    GameType type = CurrentGameType();
    if (type == GameType::Shooting) {
        L::MLFAILED = 0;
        L::CURRENTMYSTERYLEVEL = StoredInt::SaturatingAdd(L::CURRENTMYSTERYLEVEL, 1);
        L::MYSTERYLEVEL = 0;
    }
    if (!mystery && !rescue) {
        r.counted = true;
        if (lm && lm->spKnife) {
            L::SPKNIFE = 0;
            // The shop gives the knife before the trial back: stored and in the hand.
            if (ShopManager* shop = ShopManager::instance) shop->ResetKnife();
        }
        CheckNextLevel();
        L::LEVELCOUNT += 1;
        if (type != GameType::Pinata) {
            L::LEVELORDER += 1;
            UIController::ChestCount chest =
                UIController::CheckBonusLevel(L::CHESTCOUNT, L::MOREPINATA, L::CHESTLEVELCOUNT);
            L::CHESTCOUNT = chest.count;
            if (chest.due) L::ENABLECHEST = 1;
            int ratio = UIController::KnifeRatio(L::MOREKNIFE, std::max(0, static_cast<int>(L::RV_KNIFECOUNT)));
            int knives = UIController::CheckKnifeCount(L::KNIFECOUNT, ratio);
            L::KNIFECOUNT = knives;
            r.knifeMeterFull = knives == ratio;
        }
    }
    if (type != GameType::Pinata) {
        EffectsController* fx = EffectsController::instance;
        r.bonusCoins = fx ? fx->coinCount : 0;
        levelReward = r.bonusCoins + 20;
        r.coinsBefore = L::COINSCOUNT;
        r.coinsAfter = StoredInt::SaturatingAdd(r.coinsBefore, levelReward);
        L::COINSCOUNT = r.coinsAfter;
    } else {
        int won = StoredInt::SaturatingAdd(L::CHESTLEVELCOUNT, 1);
        if (won == 2 || won == 3) {
            L::TOTALLEVELCOUNT = 0;
            L::TOTALMINICOUNT = 0;
        }
        size_t records = lm ? lm->PinataLevel.size() : 0;
        L::CHESTLEVELCOUNT = LevelManager::InRange(won, records);
        ResetPinataLevel();
        L::ENABLECHEST = 0;
    }
    if (mystery) {
        // The index moved on above; wrap it at the end of the list.
        size_t count = lm ? lm->MysteryLevelTemplates.size() : 0;
        L::CURRENTMYSTERYLEVEL = LevelManager::InRange(L::CURRENTMYSTERYLEVEL, count);
    }
    return r;
}

void GameManager::Won() {
    LevelManager* lm = LevelManager::instance;
    bool counted = !(lm && (lm->mystryLevel || lm->rescueLevel));
    UIController* ui = UIController::instance;
    if (counted && bonusKnife) {
        EffectsController* fx = EffectsController::instance;
        bonusKnife->SetActive(false);
        if (ui) Show(ui->hud.coinText, false);
        if (fx && fx->coinCount != 0 && ui && ui->hud.endCoinText) {
            Show(ui->hud.endCoinText, true);
            if (eng::SceneObject* first = eng::ChildAt(ui->hud.endCoinText, 0)) {
                auto texts = first->GetComponentsInChildren<eng::Text>(true);
                if (!texts.empty()) SetText(texts.back(), eng::format("+{}", fx->coinCount));
            }
        }
        if (fx) Show(eng::ChildAt(fx->fKnifeBG, 0), false);
    }
    result_ = StoreLevelResult(GamePlayState::Win);
    if (counted) {
        if (ui) Show(ui->hud.shopButton, false);
        if (CurrentGameType() != GameType::Pinata && ui) {
            Show(ui->levelEnd.levelCompleted, true);
            // A full knife meter takes the shop's badges away: the end screen unlocks a knife instead.
            if (result_.knifeMeterFull)
                for (eng::SceneObject* badge : ui->hud.shopNotification)
                    if (badge && badge->transform.parent()) Show(badge->transform.parent()->gameObject(), false);
        }
    }
    PlayWinSound();
    StartSequence(GameCompleted());
}

void GameManager::CheckNextLevel() {
    LevelManager* lm = LevelManager::instance;
    GameType type = CurrentGameType();
    if (type == GameType::Pinata) return;
    if (type == GameType::Normal) {
        // Each index is written once, already wrapped.
        L::CURRENTLEVEL =
            LevelManager::InRange(StoredInt::SaturatingAdd(L::CURRENTLEVEL, 1), lm ? lm->LevelTemplates.size() : 0);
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
    if (L::LEVELCOUNT < 3 || !missions || !missions->missionCompleted) return false;
    if (UIController* ui = UIController::instance) ui->OpenCloseMission(true);
    missions->missionCompleted = false;
    return true;
}

eng::Sequence GameManager::GameCompleted() {
    StopKnifeEffects();
    UIController* ui = UIController::instance;
    if (ui) Show(ObjectOf(ui->hud.level), false);
    GameType type = CurrentGameType();
    if (type != GameType::Pinata) {
        if (type == GameType::Normal && ui) ui->CheerEnd();
        if (ui) {
            // Paid already (StoreLevelResult): the win screen's line and the counters show it.
            SetText(ui->levelEnd.levelRewardText, "+" + std::to_string(levelReward));
            StartSequence(ui->CountCoinsUp(result_.coinsBefore, result_.coinsAfter));
        }
        if (result_.bonusCoins >= 1)
            if (HapticsManager* h = HapticsManager::instance) h->CoinContinusHaptics(1.3f);
    }
    if (BandManger* bands = BandManger::instance) bands->PlayAnimation();
    if (EffectsController* fx = EffectsController::instance) fx->OnGameEnd();

    if (type == GameType::Pinata) {
        co_await eng::Seconds(2.0f);
        // The mission screen stops game time; this wait goes on once the player closed it.
        if (OpenMissionScreen()) co_await eng::Seconds(0.5f);
        int chests = L::CHESTLEVELCOUNT;
        if (chests == 1 || chests == 3 || chests == 4) {
            if ((ui = UIController::instance)) ui->ShowRateUsPopupAfterLevel();
            co_await eng::Seconds(0.5f);
        }
        if ((ui = UIController::instance)) {
            Show(ui->levelEnd.chestScreen, true);
            ui->offers.adSequence = StartSequence(ui->ActivatAdButton("bonusReward", L::LEVELCOUNT, std::string()));
        }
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

void GameManager::AfterPostLevelAd() {
    LevelManager* lm = LevelManager::instance;
    UIController* ui = UIController::instance;
    if (!ui) return;
    if (lm && (lm->mystryLevel || lm->rescueLevel)) {
        ui->NextLevel();
        return;
    }
    ShopManager* shop = ShopManager::instance;
    if (shop && L::RV_KNIFECOUNT >= shop->RVKnifeCount()) {
        ui->NextLevel();  // every video knife is unlocked: nothing for the knife meter to offer
        return;
    }
    Show(ui->hud.GamePlayScreen, false);
    Show(ui->levelEnd.EndScreen, true);
    StartSequence(ui->KnifeLoading());
}

void GameManager::Lost() {
    PlayFailureHaptics();
    if (UIController* ui = UIController::instance) Show(ui->hud.shopButton, false);
    StopKnifeEffects();
    result_ = StoreLevelResult(GamePlayState::Lose);
    StartSequence(GameFailed());
}

eng::Sequence GameManager::GameFailed() {
    if (UIController* ui = UIController::instance) Show(ui->hud.GamePlayScreen, false);
    co_await eng::Seconds(1.0f);
    eng::Ref<GameManager> self(this);
    PublisherServices::PlayInterstitial("fail", [self] {
        if (!self.get()) return;
        if (UIController* ui = UIController::instance) ui->ShowGameOver();
    });
}

eng::Sequence GameManager::checkInternetConnection() {
    for (;;) {
        UIController* ui = UIController::instance;
        bool ready = PublisherServices::IsRewardedVideoReady();
        if (ui)
            for (eng::SceneObject* b : ui->offers.NewAdButtons)
                if (b && b->transform.childCount() > 0)
                    b->transform.GetChild(b->transform.childCount() - 1)->gameObject()->SetActive(!ready);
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
