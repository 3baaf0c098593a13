#pragma once
// The testers' screen: seven controls, one per test group, each wiping all progress, storing its
// combination of the feature switches and starting play afresh in "Gameplay". The remote
// configuration switches the floating knife and the not-ready overlay on again at the next start
// of the game.
#include "engine/core/Component.h"

namespace eng {
class Describer;
class SceneObject;
}  // namespace eng

namespace twang {

class DebugButton : public eng::Component {
public:
    static inline DebugButton* instance = nullptr;

    // The screen with the group controls, opened from the settings.
    eng::SceneObject* debugScreen = nullptr;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    void GroupA();
    void GroupB();
    void GroupC();
    void GroupD();
    void GroupE();
    void GroupF();
    void GroupG();
    void OpenCloseDebugScreen(bool open);

    // The switches a group stores, in the order of the table: floating knife, missions, daily
    // missions, weapon choice, not-ready overlay, triple coin, more knives, more chests; a group
    // that leaves out the missions, daily missions and weapon choice stores none of them.
    struct Switches {
        int floating = 1;
        int mission = -1, dailyMission = -1, weaponSelect = -1;   // -1: not stored
        int adNotReady = 0, tripleCoin = 0, moreKnife = 0, morePinata = 0;
    };
    static void ApplyGroup(const Switches& s);
};

}  // namespace twang
