#include "game/flow/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Roles.h"
#include "game/shared/Weak.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(GameManager);

namespace {
using L = LevelManager;

eng::SceneObject* FirstChild(eng::SceneObject* o) {
    return o && o->transform.childCount() > 0 ? o->transform.GetChild(0)->gameObject() : nullptr;
}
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
    if (LevelManager* l = LevelManager::instance) l->Init();
    else eng::log::Warn("GameManager: no LevelManager (the scene \"Level\" was skipped); no level is loaded");
}

GameType GameManager::CurrentGameType() {
    BandsRole* bands = FindRole<BandsRole>();
    return bands ? bands->currentGameType : GameType::Normal;
}

void GameManager::SwitchState() {
    switch (currentGamePlayState) {
        case GamePlayState::Win: Won(); break;
        case GamePlayState::Lose: Lost(); break;
        default: break;
    }
}

void GameManager::PlayWinSound() {
    if (SoundRole* s = FindRole<SoundRole>()) s->PlaySFX(EnumAudioId::Correct2);
}

void GameManager::Won() {
    LevelManager* lm = LevelManager::instance;
    bool mystery = lm && lm->mystryLevel;
    bool rescue = lm && lm->rescueLevel;
    HudRole* hud = FindRole<HudRole>();
    if (!mystery && !rescue) {
        if (bonusKnife) {
            EffectsRole* fx = FindRole<EffectsRole>();
            bonusKnife->SetActive(false);
            if (hud) Show(hud->coinText, false);
            if (fx && fx->coinCount != 0 && hud && hud->endCoinText) {
                Show(hud->endCoinText, true);
                if (eng::SceneObject* first = FirstChild(hud->endCoinText)) {
                    auto texts = first->GetComponentsInChildren<eng::Text>(true);
                    if (!texts.empty()) SetText(texts.back(), eng::format("+{}", fx->coinCount));
                }
            }
            if (fx) Show(FirstChild(fx->fKnifeBG), false);
        }
        if (lm && lm->spKnife) {
            L::SPKNIFE = 0;
            if (ShopRole* shop = FindRole<ShopRole>()) shop->ResetKnife();
        }
        if (hud) Show(hud->shopButton, false);
        CheckNextLevel();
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
        // The mystery level's own manager moved the index on; wrap it at the end of the list.
        size_t count = lm ? lm->MysteryLevelTemplates.size() : 0;
        if (L::CURRENTMYSTERYLEVEL >= static_cast<int>(count)) L::CURRENTMYSTERYLEVEL = 0;
    }
}

void GameManager::CheckNextLevel() {
    LevelManager* lm = LevelManager::instance;
    GameType type = CurrentGameType();
    if (type == GameType::Pinata) return;
    if (type == GameType::Normal) {
        L::CURRENTLEVEL += 1;
        if (L::CURRENTLEVEL >= static_cast<int>(lm ? lm->LevelTemplates.size() : 0)) L::CURRENTLEVEL = 0;
        L::TOTALLEVELCOUNT += 1;
        return;
    }
    if (lm) lm->UpdateMiniGameCount();
    if (L::MINIGAMECOUNT >= static_cast<int>(lm ? lm->MiniGameLevels.size() : 0)) L::MINIGAMECOUNT = 0;
}

void GameManager::StopKnifeEffects() {
    KnifeRole* knife = FindRole<KnifeRole>();
    int id = knife ? knife->knifeID : 0;
    if (EffectsRole* fx = FindRole<EffectsRole>()) fx->StopGunParticle(id);
    StopKnifeSound(knife);
}

bool GameManager::OpenMissionScreen() {
    MissionsRole* missions = FindRole<MissionsRole>();
    if (L::LEVELCOUNT < 3 || !missions || !missions->missionCompleted) return false;
    if (HudRole* hud = FindRole<HudRole>()) hud->OpenCloseMission(true);
    missions->missionCompleted = false;
    return true;
}

eng::Sequence GameManager::GameCompleted() {
    StopKnifeEffects();
    HudRole* hud = FindRole<HudRole>();
    if (hud) Show(ObjectOf(hud->level), false);
    GameType type = CurrentGameType();
    if (type != GameType::Pinata) {
        EffectsRole* fx = FindRole<EffectsRole>();
        int coinCount = fx ? fx->coinCount : 0;
        if (type == GameType::Normal && hud) hud->CheerEnd();
        levelReward = coinCount + 20;
        if (hud) StartSequence(hud->UpdateCoins(levelReward));
        if (coinCount >= 1)
            if (HapticsRole* h = FindRole<HapticsRole>()) h->CoinContinusHaptics(1.3f);
    }
    if (BandsRole* bands = FindRole<BandsRole>()) bands->PlayAnimation();
    if (EffectsRole* fx = FindRole<EffectsRole>()) fx->OnGameEnd();

    if (type == GameType::Pinata) {
        L::CHESTLEVELCOUNT += 1;
        if (L::CHESTLEVELCOUNT == 2 || L::CHESTLEVELCOUNT == 3) {
            L::TOTALLEVELCOUNT = 0;
            L::TOTALMINICOUNT = 0;
        }
        ResetPinataLevel();
        L::ENABLECHEST = 0;
        co_await eng::Seconds(2.0f);
        // The mission screen stops game time; this wait goes on once the player closed it.
        if (OpenMissionScreen()) co_await eng::Seconds(0.5f);
        int chests = L::CHESTLEVELCOUNT;
        if (chests == 1 || chests == 3 || chests == 4) {
            if ((hud = FindRole<HudRole>())) hud->ShowRateUsPopupAfterLevel();
            co_await eng::Seconds(0.5f);
        }
        if ((hud = FindRole<HudRole>())) {
            Show(hud->chestScreen, true);
            hud->adSequence = StartSequence(hud->ActivatAdButton("bonusReward", L::LEVELCOUNT, std::string()));
        }
        co_return;
    }

    co_await eng::Seconds(2.0f);
    if (OpenMissionScreen()) co_await eng::Seconds(0.5f);
    // The advert may close after this scene is gone (a reload while it shows).
    Weak<GameManager> self(this);
    PublisherServices::PlayInterstitial("post-level", [self] {
        if (GameManager* g = self.get()) g->AfterPostLevelAd();
    });
}

void GameManager::AfterPostLevelAd() {
    LevelManager* lm = LevelManager::instance;
    HudRole* hud = FindRole<HudRole>();
    if (!hud) return;
    if (lm && (lm->mystryLevel || lm->rescueLevel)) {
        hud->NextLevel();
        return;
    }
    ShopRole* shop = FindRole<ShopRole>();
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
    if (HudRole* hud = FindRole<HudRole>()) Show(hud->shopButton, false);
    StopKnifeEffects();
    LevelManager::UpdateLevelStartType(1);
    StartSequence(GameFailed());
}

eng::Sequence GameManager::GameFailed() {
    if (HudRole* hud = FindRole<HudRole>()) Show(hud->GamePlayScreen, false);
    co_await eng::Seconds(1.0f);
    Weak<GameManager> self(this);
    PublisherServices::PlayInterstitial("fail", [self] {
        if (!self.get()) return;
        if (HudRole* hud = FindRole<HudRole>()) Show(hud->GameOverScreen, true);
    });
}

eng::Sequence GameManager::checkInternetConnection() {
    for (;;) {
        HudRole* hud = FindRole<HudRole>();
        bool ready = PublisherServices::IsRewardedVideoReady();
        if (hud)
            for (eng::SceneObject* b : hud->NewAdButtons)
                if (b && b->transform.childCount() > 0)
                    b->transform.GetChild(b->transform.childCount() - 1)->gameObject()->SetActive(!ready);
        if (ready) co_return;
        co_await eng::Seconds(1.0f);
    }
}

void GameManager::ResetPinataLevel() {
    eng::log::Debug("CHESTLEVELCOUNT {}", static_cast<int>(L::CHESTLEVELCOUNT));
    size_t count = LevelManager::instance ? LevelManager::instance->PinataLevel.size() : 0;
    if (L::CHESTLEVELCOUNT >= static_cast<int>(count)) L::CHESTLEVELCOUNT = 0;
}

}  // namespace twang

namespace twang {

void GameManager::StopKnifeSound(KnifeRole* knife) {
    if (!knife || !knife->scissor) return;
    eng::Transform& rig = knife->scissor->transform;
    if (knife->knifeID < 0 || knife->knifeID >= rig.childCount()) return;
    if (auto* sound = rig.GetChild(knife->knifeID)->gameObject()->GetComponent<eng::AudioSource>()) sound->Stop();
}

void GameManager::PlayFailureHaptics() { eng::Haptics::Failure(); }

}  // namespace twang
