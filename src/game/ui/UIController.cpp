#include "game/ui/UIController.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/haptics/Haptics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cutting/InputManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/TimeManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"

namespace twang {

ENG_COMPONENT(UIController);

namespace {
using L = LevelManager;
}  // namespace

void UIController::Describe(eng::Describer& d) {
    d.field("cheerText", cheerText);
    d.field("level", level);
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolution", miniGameSolution);
    d.field("LevelFailed", LevelFailed);
    d.field("chestPercentage", chestPercentage);
    d.field("levelRewardText", levelRewardText);
    d.field("MainMenuScreen", MainMenuScreen);
    d.field("GamePlayScreen", GamePlayScreen);
    d.field("EndScreen", EndScreen);
    d.field("GameOverScreen", GameOverScreen);
    d.field("nextButton", nextButton);
    d.field("chestScreen", chestScreen);
    d.field("LevelScreen", LevelScreen);
    d.field("levelEntries", levelEntries);
    d.field("levelEntry", levelEntry);
    d.field("levelEntriesBefore", levelEntriesBefore);
    d.field("levelFirst", levelFirst);
    d.field("levelStep", levelStep);
    d.field("levelColumns", levelColumns);
    d.field("miniGameEntries", miniGameEntries);
    d.field("miniGameEntry", miniGameEntry);
    d.field("miniGameEntriesBefore", miniGameEntriesBefore);
    d.field("miniGameFirst", miniGameFirst);
    d.field("miniGameStep", miniGameStep);
    d.field("miniGameColumns", miniGameColumns);
    d.field("WeaponScreen", WeaponScreen);
    d.field("DailyMissionScreen", DailyMissionScreen);
    d.field("MissionScreen", MissionScreen);
    d.field("RescueLevel", RescueLevel);
    d.field("SPKnifeScreen1", SPKnifeScreen1);
    d.field("SPKnifeScreen2", SPKnifeScreen2);
    d.field("GiftScreen", GiftScreen);
    d.field("missionButton", missionButton);
    d.field("shopButton", shopButton);
    d.field("ImageCheer", ImageCheer);
    d.field("levelCompleted", levelCompleted);
    d.field("KnifeUnlocked", KnifeUnlocked);
    d.field("KnifeDescription", KnifeDescription);
    d.field("ChestUnfilled", ChestUnfilled);
    d.field("ChestFill", ChestFill);
    d.field("soundImage", soundImage);
    d.field("vibrateImage", vibrateImage);
    d.field("Continue", Continue);
    d.field("pinataNext", pinataNext);
    d.field("Cheers", Cheers);
    d.field("BombText", BombText);
    d.field("levels", levels);
    d.field("coins", coins);
    d.field("shopNotification", shopNotification);
    d.field("AdButton", AdButton);
    d.field("NoThanks", NoThanks);
    d.field("NewAdButtons", NewAdButtons);
    d.field("SoundOn", SoundOn);
    d.field("SoundOff", SoundOff);
    d.field("VibrateOn", VibrateOn);
    d.field("VibrateOff", VibrateOff);
    d.field("LevelUI", LevelUI);
    d.field("SettingsScreen", SettingsScreen);
    d.field("privacySettings", privacySettings);
    d.field("privacyPolicy", privacyPolicy);
    d.field("termOfUse", termOfUse);
    d.field("mysteryLevelScreen", mysteryLevelScreen);
    d.field("mysteryLevelScreen2", mysteryLevelScreen2);
    d.field("mysteryTutorial", mysteryTutorial);
    d.field("pinataTutorial", pinataTutorial);
    d.field("messagePopUp", messagePopUp);
    d.field("quitScreen", quitScreen);
    d.field("coinText", coinText);
    d.field("endCoinText", endCoinText);
    d.field("arrowCoin", arrowCoin);
    d.field("newRewardText", newRewardText);
    d.field("sceneTransition", sceneTransition);

    // What the controls of the layout may call.
    d.method("StartGame", &UIController::StartGame);
    d.method("UpdateLevelIcon", &UIController::UpdateLevelIcon);
    d.method("LoadLevel", &UIController::LoadLevel);
    d.method("LoadMiniGame", &UIController::LoadMiniGame);
    d.method("LoadChest", static_cast<void (UIController::*)(int)>(&UIController::LoadChest));
    d.method("LoadMysteryLevel", &UIController::LoadMysteryLevel);
    d.method("LoadRescue", &UIController::LoadRescue);
    d.method("Cheer", &UIController::Cheer);
    d.method("SoundOnOff", &UIController::SoundOnOff);
    d.method("VibrateOnOff", &UIController::VibrateOnOff);
    d.method("OpenCloseSettingPopUp", &UIController::OpenCloseSettingPopUp);
    d.method("RateUsButtonClick", &UIController::RateUsButtonClick);
    d.method("PrivacySettingsButtonClick", &UIController::PrivacySettingsButtonClick);
    d.method("TermsOfUseButtonClick", &UIController::TermsOfUseButtonClick);
    d.method("PrivacyPolicyButtonClick", &UIController::PrivacyPolicyButtonClick);
    d.method("OpenCloseQuitScreen", &UIController::OpenCloseQuitScreen);
    d.method("QuitGame", &UIController::QuitGame);
    d.method("OpenCloseMission", &UIController::OpenCloseMission);
    d.method("OpenCloseNormalyMission", &UIController::OpenCloseNormalyMission);
    d.method("CollectGift", &UIController::CollectGift);
    d.method("LevelSelect", &UIController::LevelSelect);
    d.method("Reset", &UIController::Reset);
    d.method("NextLevel", &UIController::NextLevel);
    d.method("NextButton", &UIController::NextButton);
    d.method("Next", &UIController::StartNext);
    d.method("CheckRescueLevel", &UIController::CheckRescueLevel);
    d.method("LoadMysterLevel", &UIController::LoadMysterLevel);
    d.method("LoadRescueLevel", &UIController::LoadRescueLevel);
    d.method("SkipML", &UIController::SkipML);
    d.method("Retry", &UIController::Retry);
    d.method("SkipSPKnife", &UIController::SkipSPKnife);
    d.method("SkipSPKnifeTrial", &UIController::SkipSPKnifeTrial);
    d.method("ShowVideoAd", &UIController::ShowVideoAd);
    d.method("GetBonusReward", &UIController::GetBonusReward);
    d.method("UpdateRescueLevelIcon", &UIController::UpdateRescueLevelIcon);
}

void UIController::Awake() {
    eng::ClaimInstance(instance, this);
    // The screens that held game time went with the last scene (a reload from the settings or
    // the level select, say); this one starts with play running.
    eng::Time::timeScale = 1;
    StartSequence(UpdateCoins(0));
    if (L::DEFAULTSETTINGS == 0) {
        // First start: a non-zero VIBRATE means "vibration off", so a new player starts with
        // sound on and vibration off.
        L::VIBRATE = 1;
        L::DEFAULTSETTINGS = 1;
    }
    CheckSettings();
}

void UIController::Start() {
    pauseToken_ = PublisherServices::PauseRequested.Subscribe([this](bool pause) { OnPauseGameMusic(pause); });
    CheckMissionButtons();
    // Levels first: the entries take the order of the lists, ordinary levels before mini-games.
    FillLevelEntries();
    FillMiniGameEntries();
}

void UIController::Update() {
    eng::PreferenceStore* store = eng::PreferenceStore::Current();
    if (store && store->writeFailed() && messagePopUp && store->TakeFailureNotice())
        StartSequence(MessagePopUP(eng::Localization::Get().Translate("PROGRESS CANNOT BE SAVED")));
}

void UIController::OnDestroy() {
    if (pauseToken_) PublisherServices::PauseRequested.Unsubscribe(pauseToken_);
    pauseToken_ = 0;
    eng::ReleaseInstance(instance, this);
}

// ---- Settings ----------------------------------------------------------------------------------

void UIController::CheckSettings() {
    bool mute = L::MUTE != 0;
    if (soundImage) soundImage->sprite = mute ? SoundOff : SoundOn;
    eng::AudioListener::volume = mute ? 0.0f : 1.0f;
    bool vibrationOff = L::VIBRATE != 0;
    if (vibrateImage) vibrateImage->sprite = vibrationOff ? VibrateOff : VibrateOn;
    eng::Haptics::SetHapticsEnabled(!vibrationOff);
    eng::Haptics::SetPulsesEnabled(!vibrationOff);
}

void UIController::SoundOnOff() {
    L::MUTE = L::MUTE == 0 ? 1 : 0;
    CheckSettings();
}

void UIController::VibrateOnOff() {
    L::VIBRATE = L::VIBRATE == 0 ? 1 : 0;
    CheckSettings();
}

void UIController::OpenCloseSettingPopUp(bool value) {
    if (value && !SettingsScreen) return;  // nothing to close again: play goes on
    if (value) {
        eng::Time::timeScale = 0;
        if (PublisherServices::NeedsPrivacySettings()) {
            Show(privacySettings, true);
        } else {
            Show(privacyPolicy, true);
            Show(termOfUse, true);
        }
    } else {
        eng::Time::timeScale = 1;
    }
    Show(SettingsScreen, value);
    HoldKnifeForScreens();
}

void UIController::OnPauseGameMusic(bool pauseMusic) {
    eng::Time::timeScale = pauseMusic ? 0.0f : 1.0f;
    // The end of an advert gives back the sound the player chose: a muted game stays muted.
    eng::AudioListener::volume = pauseMusic || L::MUTE != 0 ? 0.0f : 1.0f;
}

void UIController::ShowRateUsPopupAfterLevel() { PublisherServices::PromptRateUs(); }
void UIController::RateUsButtonClick() { PublisherServices::OpenRateUs(); }
void UIController::PrivacySettingsButtonClick() { PublisherServices::OpenPrivacySettings(); }
void UIController::TermsOfUseButtonClick() { PublisherServices::OpenTermsOfUse(); }
void UIController::PrivacyPolicyButtonClick() { PublisherServices::OpenPrivacyPolicy(); }

// ---- Screens that pause play ------------------------------------------------------------------

void UIController::OpenCloseQuitScreen(bool value) {
    PauseBehind(quitScreen, value);
    HoldKnifeForScreens();
}

void UIController::HoldKnifeForScreens() {
    auto shown = [](const eng::SceneObject* o) { return o && o->activeInHierarchy(); };
    if (InputManager* input = InputManager::instance)
        input->HoldForScreen(shown(quitScreen) || shown(SettingsScreen) || shown(LevelScreen) ||
                             (ShopManager::instance && shown(ShopManager::instance->ShopScreen)));
}

void UIController::QuitGame() { eng::Application::Quit(); }

void UIController::OpenCloseMission(bool isOpen) {
    eng::SceneObject* screen = nullptr;
    if (L::DAILYMISSION == 1) screen = DailyMissionScreen;
    else if (L::MISSION == 1) screen = MissionScreen;
    PauseBehind(screen, isOpen);
}

void UIController::OpenCloseNormalyMission(bool isOpen) { PauseBehind(MissionScreen, isOpen); }

void UIController::PauseBehind(eng::SceneObject* screen, bool open) {
    // Game time stops only behind a screen that is there to be closed again: stopping it with
    // nothing on screen would hold the level end for good.
    if (open && !screen) return;
    eng::Time::timeScale = open ? 0.0f : 1.0f;
    Show(screen, open);
}

void UIController::CheckMissionButtons() {
    Show(missionButton, L::LEVELCOUNT >= 3 && (L::MISSION == 1 || L::DAILYMISSION == 1));
}

void UIController::CollectGift() {
    if (GiftScreen && GiftScreen->transform.childCount() > 3) Show(GiftScreen->transform.GetChild(3)->gameObject(), false);
    Show(GiftScreen, false);
    using M = MissionManager;
    if (TimeManager* tm = TimeManager::Instance) tm->giftOwed = false;
    // The shop hands the knife over: owned, in the hand, counted and reported.
    if (ShopManager* shop = ShopManager::instance) shop->CollectGift(M::GIFTCOUNT + 1);
    M::GIFTCOUNT += 1;
    ShopManager* shop = ShopManager::instance;
    if (shop && M::GIFTCOUNT >= static_cast<int>(shop->GiftKnives.size())) {
        L::MISSION = 0;
        L::DAILYMISSION = 0;
    }
}

void UIController::Reset() {
    if (eng::PreferenceStore* s = eng::PreferenceStore::Current()) s->DeleteAll();
    L::FLOATINGRV = 1;
    MainManager::SwitchScene("Gameplay");
}

}  // namespace twang
