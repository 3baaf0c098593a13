// The life cycle of the HUD and what the controls of the layout may call.
#include "game/ui/UIController.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Progress.h"

namespace twang {

ENG_COMPONENT(UIController);

namespace {
using L = Progress;
}  // namespace

void UIController::Describe(eng::Describer& d) {
    hud.Describe(d);
    levelEnd.Describe(d);
    offers.Describe(d);
    menus.Describe(d);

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
    // Writes the wallet back unchanged (the scene's first store write) and shows it.
    StartSequence(UpdateCoins(0));
    if (L::DEFAULTSETTINGS == 0) {
        // First start: a non-zero VIBRATE means "vibration off", so a new player starts with
        // sound on and vibration off.
        L::VIBRATE = 1;
        // Marks the defaults as given. Without it each load of the scene would set VIBRATE to 1
        // again and undo the player's choice.
        L::DEFAULTSETTINGS = 1;
    }
    // Has to follow the defaults above, or the first start would apply the VIBRATE value from
    // before they were set.
    CheckSettings();
}

void UIController::Start() {
    menus.pauseToken = PublisherServices::PauseRequested.Subscribe([this](bool pause) { OnPauseGameMusic(pause); });
    CheckMissionButtons();
    // Levels first: the entries take the order of the lists, ordinary levels before mini-games.
    FillLevelEntries();
    FillMiniGameEntries();
}

void UIController::Update() {
    eng::PreferenceStore* store = eng::PreferenceStore::Current();
    if (store && store->writeFailed() && hud.messagePopUp && store->TakeFailureNotice())
        StartSequence(MessagePopUP(eng::Localization::Get().Translate("PROGRESS CANNOT BE SAVED")));
}

void UIController::OnDestroy() {
    if (menus.pauseToken) PublisherServices::PauseRequested.Unsubscribe(menus.pauseToken);
    menus.pauseToken = 0;
    eng::ReleaseInstance(instance, this);
}

}  // namespace twang
