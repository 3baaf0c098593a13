/*
 * Runs the testers' group choice in two steps: a control stores its switches through Ask, and
 * ConfirmGroup later hands them to ApplyGroup, which wipes the store, writes them and loads the
 * play scene. The pending choice lives in `asked_`, with `resetAsked_` marking that the answer
 * belongs to the plain reset instead. CancelGroup clears both and is also the path taken on
 * confirming and on closing the screen.
 */
#include "game/services/DebugButton.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "game/flow/MainManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(DebugButton);

void DebugButton::Describe(eng::Describer& d) {
    d.field("debugScreen", debugScreen);
    d.method("GroupA", &DebugButton::GroupA);
    d.method("GroupB", &DebugButton::GroupB);
    d.method("GroupC", &DebugButton::GroupC);
    d.method("GroupD", &DebugButton::GroupD);
    d.method("GroupE", &DebugButton::GroupE);
    d.method("GroupF", &DebugButton::GroupF);
    d.method("GroupG", &DebugButton::GroupG);
    d.field("confirmScreen", confirmScreen);
    d.method("OpenCloseDebugScreen", &DebugButton::OpenCloseDebugScreen);
    d.method("ConfirmGroup", &DebugButton::ConfirmGroup);
    d.method("CancelGroup", &DebugButton::CancelGroup);
    d.method("ResetProgress", &DebugButton::ResetProgress);
}

void DebugButton::Awake() { eng::ClaimInstance(instance, this); }
void DebugButton::OnDestroy() { eng::ReleaseInstance(instance, this); }

void DebugButton::ApplyGroup(const Switches& s) {
    using L = Progress;
    {
        // The wipe and the group's switches are one commit: a run cut off in between never
        // starts on a wiped store without them.
        eng::PreferenceStore* store = eng::PreferenceStore::Current();
        eng::PreferenceStore::Transaction group(store);
        if (store) store->DeleteAll();
        // The switches must be written after DeleteAll, or the wipe would take them too.
        L::FLOATINGRV = s.floating;
        if (s.mission >= 0) L::MISSION = s.mission;
        if (s.dailyMission >= 0) L::DAILYMISSION = s.dailyMission;
        if (s.weaponSelect >= 0) L::WEAPONSELECT = s.weaponSelect;
        L::ADNOTREADY = s.adNotReady;
        L::TRIPLECOIN = s.tripleCoin;
        L::MOREKNIFE = s.moreKnife;
        L::MOREPINATA = s.morePinata;
        L::KNIFETEASER = 0;
        L::PLAYABLERV = 0;
        L::ANIMATEDRV = 0;
    }
    eng::log::Info("ZK_DEBUG:: DebugButton:: progress wiped, test group stored");
    // The transaction's block has ended by now, so the scene loads after the new values are in
    // place.
    MainManager::SwitchScene("Gameplay");
}

void DebugButton::Ask(const Switches& s) {
    // Cleared first, so a group pressed after the reset control is not taken for a reset.
    resetAsked_ = false;
    if (!confirmScreen) {
        eng::log::Warn("DebugButton: no question screen in the layout; the group wipes nothing");
        return;
    }
    asked_ = s;
    Show(confirmScreen, true);
}

void DebugButton::ResetProgress() {
    // Ask clears the reset mark, so it is set afterwards. The default switches merely fill
    // `asked_` to let ConfirmGroup pass its check; the reset path does not apply them.
    Ask({});
    resetAsked_ = true;
}

void DebugButton::ConfirmGroup() {
    if (!asked_) return;
    // Both answers are copied out before CancelGroup clears them. A second press then finds
    // `asked_` empty and does nothing.
    Switches s = *asked_;
    bool reset = resetAsked_;
    CancelGroup();
    if (reset) {
        if (UIController* ui = UIController::instance) ui->Reset();
        return;
    }
    ApplyGroup(s);
}

void DebugButton::CancelGroup() {
    asked_.reset();
    resetAsked_ = false;
    Show(confirmScreen, false);
}

// The zeros are stored too, since ApplyGroup skips just negative values: this group writes
// missions 1, daily missions 0, weapon choice 0 and the default floating knife 1.
void DebugButton::GroupA() { Ask({.mission = 1, .dailyMission = 0, .weaponSelect = 0}); }
void DebugButton::GroupB() { Ask({.mission = 0, .dailyMission = 1, .weaponSelect = 0}); }
void DebugButton::GroupC() { Ask({.mission = 0, .dailyMission = 0, .weaponSelect = 1}); }
void DebugButton::GroupD() { Ask({.adNotReady = 1}); }
void DebugButton::GroupE() { Ask({.tripleCoin = 1}); }
void DebugButton::GroupF() { Ask({.moreKnife = 1}); }
void DebugButton::GroupG() { Ask({.morePinata = 1}); }

void DebugButton::OpenCloseDebugScreen(bool open) {
    // Opened from the settings, which hold game time already; closed, back to them.
    if (!open) CancelGroup();
    Show(debugScreen, open);
}

}  // namespace twang
