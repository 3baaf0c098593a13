#include "game/services/AndroidBackButton.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/services/DebugButton.h"
#include "game/services/PublisherServices.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(AndroidBackButton);

namespace {

bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

// Entry `i` of the offers' decline controls is on screen; a layout without it has none to show.
bool DeclineShown(const UIController& ui, size_t i) {
    return i < ui.offers.NoThanks.size() && Shown(ui.offers.NoThanks[i]);
}

}  // namespace

void AndroidBackButton::Update() {
    if (!eng::Input::backPressed()) return;
    if (PublisherServices::HandleBack()) return;
    GameManager* game = GameManager::Instance;
    UIController* ui = UIController::instance;
    if (!game || !ui) return;
    switch (game->currentGamePlayState) {
        case GameManager::GamePlayState::Menu:
        case GameManager::GamePlayState::Game:
            InMenuOrPlay(*ui);
            break;
        case GameManager::GamePlayState::Win:
            OnWonLevel(*ui);
            break;
        // The game-over screen is left only through its own controls.
        case GameManager::GamePlayState::Lose:
            break;
    }
}

bool AndroidBackButton::CloseTopScreen(UIController& ui) {
    // Top first: the tester's screen lies over the settings it is opened from, the gift over the
    // missions that earned it, the level select over the settings it stands in for.
    if (DebugButton* debug = DebugButton::instance; debug && Shown(debug->debugScreen)) {
        debug->OpenCloseDebugScreen(false);
        return true;
    }
    // The gift screen's one way out is taking the gift: the knife is the player's either way.
    if (Shown(ui.menus.GiftScreen)) {
        ui.CollectGift();
        return true;
    }
    if (ShopManager* shop = ShopManager::instance; shop && Shown(shop->ShopScreen)) {
        shop->OpenCloseShop(false);
        return true;
    }
    // The level select stands in for the settings it is opened from: closing it brings them back.
    if (Shown(ui.menus.LevelScreen)) {
        ui.LevelSelect(false);
        return true;
    }
    if (Shown(ui.menus.DailyMissionScreen)) {
        ui.OpenCloseMission(false);
        return true;
    }
    if (Shown(ui.menus.MissionScreen)) {
        ui.OpenCloseNormalyMission(false);
        return true;
    }
    if (Shown(ui.menus.SettingsScreen)) {
        ui.OpenCloseSettingPopUp(false);
        return true;
    }
    return false;
}

void AndroidBackButton::InMenuOrPlay(UIController& ui) {
    if (CloseTopScreen(ui)) return;
    if (Shown(ui.menus.quitScreen)) {
        ui.OpenCloseQuitScreen(false);
        return;
    }
    ui.OpenCloseQuitScreen(true);
}

void AndroidBackButton::OnWonLevel(UIController& ui) {
    // A screen over the end (the missions a win completed, the gift, the shop) closes first.
    if (CloseTopScreen(ui)) return;
    // An offer is never skipped before its decline control has appeared.
    if (Shown(ui.levelEnd.mysteryLevelScreen) || Shown(ui.levelEnd.mysteryLevelScreen2)) {
        if (DeclineShown(ui, 2)) ui.LoadMysterLevel(false);
        return;
    }
    if (Shown(ui.levelEnd.EndScreen)) {
        if (!ui.offers.knifeUnlocked || DeclineShown(ui, 0)) ui.NextLevel();
        return;
    }
    if (Shown(ui.levelEnd.chestScreen) && DeclineShown(ui, 1)) ui.NextLevel();
}

}  // namespace twang
