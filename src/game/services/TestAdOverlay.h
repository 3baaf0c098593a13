#pragma once
// What the simulated ad network draws over the game, kept across scene loads: the full-screen
// overlay of its adverts and screens (a dark backdrop, a title, a countdown and a close control)
// and its banner, a strip along the bottom of the screen.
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
    // The banner, `height` interface units high at the bottom of the screen; 0 or less hides it.
    void ShowBanner(int height);

    eng::SceneObject* banner = nullptr;
    eng::Text* title = nullptr;
    eng::Text* countdown = nullptr;
    eng::SceneObject* panel = nullptr;
};

}  // namespace twang
