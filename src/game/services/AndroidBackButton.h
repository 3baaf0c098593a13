#pragma once
// The device's back key (Escape on a desktop) mapped onto the screens of the play scene. The
// publisher's services hear it first (an advert or a screen of theirs closes). Then, while the
// level is in the menu or in play, it closes the top-most open screen or asks to quit; on a won
// level it moves on from an end screen, but never before the decline control of an offer on it
// has appeared; on a lost level it does nothing.
#include "engine/core/Component.h"

namespace twang {

class UIController;

class AndroidBackButton : public eng::Component {
public:
    void Update() override;

private:
    // Closes the top-most screen a player opened (tester's screen, gift, shop, level select,
    // missions, settings); false when none is open.
    static bool CloseTopScreen(UIController& ui);
    static void InMenuOrPlay(UIController& ui);
    static void OnWonLevel(UIController& ui);
};

}  // namespace twang
