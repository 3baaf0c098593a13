#pragma once
// A finger press on a control, the one way the runner's `click`, the level bot and the tests
// press the game's controls: the finger goes down on the centre of the control's rectangle and
// lifts in the next frame, and the interface's hit test decides what takes it, exactly as for a
// player. A control covered by another screen, hidden or not interactable does not take the
// press.
#include <string>
#include <string_view>

namespace eng {
class Button;
class Engine;
}  // namespace eng

namespace twang {

struct PressResult {
    bool landed = false;  // the control took the press (its click ran)
    bool alive = true;    // false when the game asked to quit during the press
    std::string why;      // when it did not land: why not, naming the control
    explicit operator bool() const { return landed; }
};

// The control at `path` (a scene path, as `World::Find` takes it). Nothing touches the screen
// when no shown object is there or it is not a button.
PressResult Press(eng::Engine& engine, std::string_view path);
// A control the caller holds. A hidden one is not pressed: there is nothing to aim at.
PressResult Press(eng::Engine& engine, eng::Button& control);

}  // namespace twang
