#include "game/services/DebugButton.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "game/flow/MainManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"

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
    d.method("OpenCloseDebugScreen", &DebugButton::OpenCloseDebugScreen);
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
    MainManager::SwitchScene("Gameplay");
}

void DebugButton::GroupA() { ApplyGroup({.mission = 1, .dailyMission = 0, .weaponSelect = 0}); }
void DebugButton::GroupB() { ApplyGroup({.mission = 0, .dailyMission = 1, .weaponSelect = 0}); }
void DebugButton::GroupC() { ApplyGroup({.mission = 0, .dailyMission = 0, .weaponSelect = 1}); }
void DebugButton::GroupD() { ApplyGroup({.adNotReady = 1}); }
void DebugButton::GroupE() { ApplyGroup({.tripleCoin = 1}); }
void DebugButton::GroupF() { ApplyGroup({.moreKnife = 1}); }
void DebugButton::GroupG() { ApplyGroup({.morePinata = 1}); }

void DebugButton::OpenCloseDebugScreen(bool open) {
    // Opened from the settings, which hold game time already; closed, back to them.
    Show(debugScreen, open);
}

}  // namespace twang
