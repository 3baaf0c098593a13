// The settings, the screens that pause play (quit, missions, gift), the level select and the
// debug reset.
#include <algorithm>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutting/InputManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/TimeManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {
using L = LevelManager;
}  // namespace

void UIController::Menus::Describe(eng::Describer& d) {
    d.field("SettingsScreen", SettingsScreen);
    d.field("privacySettings", privacySettings);
    d.field("privacyPolicy", privacyPolicy);
    d.field("termOfUse", termOfUse);
    d.field("soundImage", soundImage);
    d.field("vibrateImage", vibrateImage);
    d.field("SoundOn", SoundOn);
    d.field("SoundOff", SoundOff);
    d.field("VibrateOn", VibrateOn);
    d.field("VibrateOff", VibrateOff);
    d.field("quitScreen", quitScreen);
    d.field("WeaponScreen", WeaponScreen);
    d.field("DailyMissionScreen", DailyMissionScreen);
    d.field("MissionScreen", MissionScreen);
    d.field("GiftScreen", GiftScreen);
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
}

// ---- Settings ----------------------------------------------------------------------------------

void UIController::CheckSettings() {
    bool mute = L::MUTE != 0;
    if (menus.soundImage) menus.soundImage->sprite = mute ? menus.SoundOff : menus.SoundOn;
    eng::AudioListener::volume = mute ? 0.0f : 1.0f;
    bool vibrationOff = L::VIBRATE != 0;
    if (menus.vibrateImage) menus.vibrateImage->sprite = vibrationOff ? menus.VibrateOff : menus.VibrateOn;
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
    if (value && !menus.SettingsScreen) return;  // nothing to close again: play goes on
    if (value) {
        if (PublisherServices::NeedsPrivacySettings()) {
            Show(menus.privacySettings, true);
        } else {
            Show(menus.privacyPolicy, true);
            Show(menus.termOfUse, true);
        }
    }
    Show(menus.SettingsScreen, value);
    UpdateTimeScale();
    HoldKnifeForScreens();
}

void UIController::OnPauseGameMusic(bool pauseMusic) {
    // The end of an advert gives game time back only if no pausing screen is still open.
    menus.advertShowing = pauseMusic;
    UpdateTimeScale();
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
    PauseBehind(menus.quitScreen, value);
    HoldKnifeForScreens();
}

void UIController::HoldKnifeForScreens() {
    auto shown = [](const eng::SceneObject* o) { return o && o->activeInHierarchy(); };
    if (InputManager* input = InputManager::instance)
        input->HoldForScreen(shown(menus.quitScreen) || shown(menus.SettingsScreen) || shown(menus.LevelScreen) ||
                             (ShopManager::instance && shown(ShopManager::instance->ShopScreen)));
}

void UIController::QuitGame() { eng::Application::Quit(); }

void UIController::OpenCloseMission(bool isOpen) {
    if (!isOpen) {
        // Whichever set is on screen closes.
        Show(menus.MissionScreen, false);
        PauseBehind(menus.DailyMissionScreen, false);
        return;
    }
    eng::SceneObject* screen = nullptr;
    if (L::DAILYMISSION == 1)
        screen = menus.DailyMissionScreen;
    else if (L::MISSION == 1)
        screen = menus.MissionScreen;
    // With both sets on, the set with a prize waiting opens (the daily one first): the button's
    // badge promises a claim, and the daily screen alone would never let a normal one be taken.
    MissionManager* m = MissionManager::instance;
    if (L::DAILYMISSION == 1 && L::MISSION == 1 && m && !m->DailyClaimWaiting() && m->NormalClaimWaiting())
        screen = menus.MissionScreen;
    PauseBehind(screen, true);
}

void UIController::OpenCloseNormalyMission(bool isOpen) { PauseBehind(menus.MissionScreen, isOpen); }

void UIController::PauseBehind(eng::SceneObject* screen, bool open) {
    // Game time stops only behind a screen that is there to be closed again: stopping it with
    // nothing on screen would hold the level end for good.
    if (open && !screen) return;
    Show(screen, open);
    UpdateTimeScale();
}

bool UIController::PausingScreenShown() const {
    auto shown = [](const eng::SceneObject* o) { return o && o->activeInHierarchy(); };
    ShopManager* shop = ShopManager::instance;
    // The level select opened from the settings stands in for them while they wait hidden.
    return shown(menus.quitScreen) || shown(menus.SettingsScreen) || shown(menus.MissionScreen) ||
           shown(menus.DailyMissionScreen) || shown(menus.WeaponScreen) || (shop && shown(shop->ShopScreen)) ||
           (menus.levelSelectFromSettings && shown(menus.LevelScreen));
}

void UIController::UpdateTimeScale() {
    // The one writer of the time scale in play: decided from what is on screen, so closing one
    // screen, or an advert ending, never runs the game under another screen still open.
    eng::Time::timeScale = menus.advertShowing || PausingScreenShown() ? 0.0f : 1.0f;
}

void UIController::CollectGift() {
    eng::SceneObject* gift = menus.GiftScreen;
    if (gift && gift->transform.childCount() > 3) Show(gift->transform.GetChild(3)->gameObject(), false);
    Show(gift, false);
    using M = MissionProgress;
    if (TimeManager* tm = TimeManager::Instance) tm->giftOwed = false;
    // The knife, the gift count and (after the last gift) the missions' end are one commit: a
    // kill in between must not hand the same gift knife over twice or skip one.
    eng::PreferenceStore::Transaction collect(eng::PreferenceStore::Current());
    // The shop hands the knife over: owned, in the hand, counted and reported.
    if (ShopManager* shop = ShopManager::instance) shop->CollectGift(M::GIFTCOUNT.plus(1));
    M::GIFTCOUNT += 1;
    ShopManager* shop = ShopManager::instance;
    if (shop && M::GIFTCOUNT >= static_cast<int>(shop->GiftKnives.size())) {
        L::MISSION = 0;
        L::DAILYMISSION = 0;
    }
}

void UIController::Reset() {
    {
        // The wipe and the switch it stores again are one commit.
        eng::PreferenceStore* store = eng::PreferenceStore::Current();
        eng::PreferenceStore::Transaction reset(store);
        if (store) store->DeleteAll();
        L::FLOATINGRV = 1;
    }
    MainManager::SwitchScene("Gameplay");
}

// ---- The level select -------------------------------------------------------------------------

void UIController::LoadLevel(int level) { L::SelectLevel(level); }

void UIController::LoadMiniGame(int level) {
    eng::PreferenceStore::Transaction choice(eng::PreferenceStore::Current());
    L::MINIGAMECOUNT = level - 1;
    // The count of ordinary wins at which the level sequence serves a mini-game.
    L::TOTALLEVELCOUNT = L::MiniGameThreshold();
    L::ENABLECHEST = 0;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadChest(int level) {
    L::CHESTLEVELCOUNT = level - 1;
    L::TOTALLEVELCOUNT = 0;
    L::ENABLECHEST = 1;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadMysteryLevel(int level) {
    L::CURRENTMYSTERYLEVEL = level - 1;
    L::TOTALLEVELCOUNT = 0;
    L::MYSTERYLEVEL = 1;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadRescue(int level) {
    // The same stored values an accepted offer leaves: the record's number and the flag.
    L::CURRENTRESCUELEVEL = level;
    L::RESCUELEVEL = 1;
    MainManager::SwitchScene("Gameplay");
}

void UIController::LoadChest() {
    L::ENABLECHEST = 1;
    MainManager::SwitchScene("Gameplay");
}

namespace {
// Makes one level-select entry from `entry` under `parent` for each of `count` levels, in rows of
// `columns` from `first`, `step` across and down, in front of `before` when it is a child of
// `parent`. The screen is closed while its entries are made: the label is looked for in a hidden
// hierarchy, or the entry would keep its layout's placeholder text.
template <typename Label, typename Click>
void FillEntries(eng::SceneObject* parent, eng::SceneObject* before, const eng::TemplateRef& entry, eng::Vec2 first,
                 eng::Vec2 step, int columns, int count, const std::string& name, Label label, Click click) {
    if (!parent || !entry) return;
    columns = std::max(1, columns);
    for (int i = 0; i < count; ++i) {
        eng::SceneObject* o = eng::Instantiate(*entry.asset, &parent->transform);
        if (!o) return;
        o->name = name + std::to_string(i + 1);
        if (before && before->transform.parent() == &parent->transform)
            o->transform.SetSiblingIndex(before->transform.GetSiblingIndex());
        if (auto* rect = eng::RectTransform::Of(o))
            rect->anchoredPosition = {first.x + static_cast<float>(i % columns) * step.x,
                                      first.y - static_cast<float>(i / columns) * step.y};
        if (auto* text = o->GetComponentInChildren<eng::Text>(true)) text->text = label(i);
        if (auto* button = o->GetComponent<eng::Button>()) button->clicked.Subscribe([click, i] { click(i + 1); });
    }
}
}  // namespace

void UIController::FillLevelEntries() {
    LevelManager* lm = LevelManager::instance;
    if (!lm) return;
    Menus& m = menus;
    FillEntries(
        m.levelEntries, m.levelEntriesBefore, m.levelEntry, m.levelFirst, m.levelStep, m.levelColumns,
        static_cast<int>(lm->LevelTemplates.size()), "Level", [](int i) { return std::to_string(i + 1); },
        [this](int level) { LoadLevel(level); });
}

void UIController::FillMiniGameEntries() {
    LevelManager* lm = LevelManager::instance;
    if (!lm) return;
    Menus& m = menus;
    // The section's heading names the kind in the player's language; the entry is its number, as
    // large as a level's, so it reads at phone size whatever the word.
    FillEntries(
        m.miniGameEntries, m.miniGameEntriesBefore, m.miniGameEntry, m.miniGameFirst, m.miniGameStep, m.miniGameColumns,
        static_cast<int>(lm->MiniGameLevels.size()), "MiniGame", [](int i) { return std::to_string(i + 1); },
        [this](int level) { LoadMiniGame(level); });
}

void UIController::LevelSelect(bool isOpen) {
    // A screen of its own: the settings it is opened from go while it shows (their close control
    // would show beside it) and come back when it closes.
    if (isOpen) {
        // Opened again while it shows, it must not forget the settings it stands in for.
        if (!menus.LevelScreen || menus.LevelScreen->activeSelf()) return;
        menus.levelSelectFromSettings = menus.SettingsScreen && menus.SettingsScreen->activeSelf();
        Show(menus.SettingsScreen, false);
    } else if (menus.levelSelectFromSettings) {
        Show(menus.SettingsScreen, true);
        menus.levelSelectFromSettings = false;
    }
    Show(menus.LevelScreen, isOpen);
    UpdateTimeScale();
    HoldKnifeForScreens();
}

}  // namespace twang
