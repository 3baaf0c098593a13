#pragma once
// The full-screen overlay of the simulated ad network: a dark backdrop, a title, a countdown and
// a close control, drawn over every screen of the game and kept across scene loads.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class World;
class Text;
}  // namespace eng

namespace twang {

class TestAdOverlay : public eng::Component {
public:
    // Builds the overlay (hidden) as an object kept across scene loads; null without widgets.
    static TestAdOverlay* Create(eng::World& world);

    // Shows the overlay; `seconds` < 0 hides the countdown.
    void Open(const std::string& title, int seconds);
    void SetCountdown(int seconds);
    void Close();
    // Bound to the close control.
    void CloseClicked();

    eng::Text* title = nullptr;
    eng::Text* countdown = nullptr;
    eng::SceneObject* panel = nullptr;
};

}  // namespace twang
