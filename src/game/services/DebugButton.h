#pragma once
// The testers' screen: seven controls, one per test group, each wiping all progress, storing its
// combination of the feature switches and starting play afresh in "Gameplay". A group asks once
// ("This deletes all progress") before it wipes: one stray press must not cost a player's save. The remote
// configuration switches the floating knife and the not-ready overlay on again at the next start
// of the game.
#include <optional>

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
    // The question a group asks before it wipes; its controls call ConfirmGroup and CancelGroup.
    eng::SceneObject* confirmScreen = nullptr;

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
    // The answers to the question: wipe and store the group asked for, or keep everything.
    void ConfirmGroup();
    void CancelGroup();
    // The screen's reset control: the same question, then UIController::Reset.
    void ResetProgress();

    // The switches a group stores, in the order of the table: floating knife, missions, daily
    // missions, weapon choice, not-ready overlay, triple coin, more knives, more chests; a group
    // that leaves out the missions, daily missions and weapon choice stores none of them.
    struct Switches {
        int floating = 1;
        int mission = -1, dailyMission = -1, weaponSelect = -1;  // -1: not stored
        int adNotReady = 0, tripleCoin = 0, moreKnife = 0, morePinata = 0;
    };
    static void ApplyGroup(const Switches& s);

private:
    // Shows the question for `s`; without a question in the layout nothing is wiped.
    void Ask(const Switches& s);
    std::optional<Switches> asked_;
    bool resetAsked_ = false;
};

}  // namespace twang
