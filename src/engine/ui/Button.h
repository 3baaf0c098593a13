#pragma once
// Controls the player presses. A Selectable reacts to the pointer with a colour transition on
// its target graphic (pressed, disabled); a Button runs its click bindings and event when a
// press is released over it; a Toggle flips its on/off state.
//
// Pressing a control never consumes the touch: the game's own touch handling (Input) sees every
// press, whether or not it landed on a control.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"

namespace eng {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // real seconds
    void Describe(Describer& d);
};

class Selectable : public Component {
public:
    ENG_NESTED_ENUM(Transition, None, ColorTint)

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Graphic* targetGraphic = nullptr;  // default: the graphic on the same object

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Interactable, enabled, on an active object and no canvas group above turning it off.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    // From the interface system's pointer handling.
    virtual void OnPointerDown() { pressed_ = true; }
    virtual void OnPointerUp(bool over) {
        pressed_ = false;
        (void)over;
    }
    virtual void OnPointerCancel() { pressed_ = false; }

protected:
    void DescribeSelectable(Describer& d);
    // Sets the transition colour at once (no fade), e.g. when shown again.
    void SnapTint();

private:
    Color TargetTint() const;
    bool pressed_ = false;
    Color tint_{1, 1, 1, 1};
    bool tintValid_ = false;
};

class Button final : public Selectable {
public:
    // Content bindings, called in order on a click, then the code handlers of `clicked`.
    std::vector<MethodBinding> onClick;
    Event<> clicked;

    void Describe(Describer& d);
    // Clicks as a player's press would: nothing when not interactable.
    void Click();
    void OnPointerUp(bool over) override;
    unsigned clickCount() const { return clicks_; }

private:
    unsigned clicks_ = 0;
};

class Toggle final : public Selectable {
public:
    bool isOn = true;
    Graphic* graphic = nullptr;                         // shown while on
    std::vector<MethodBinding> onValueChangedBindings;  // called on every change
    Event<bool> onValueChanged;

    void Describe(Describer& d);
    void Start() override;
    void LateUpdate() override;
    // Sets the state; the bindings and the event run only when it changed and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    void SetOn(bool on) { SetIsOn(on, true); }  // for content bindings
    // Flips the state as a player's press would.
    void Click();
    void OnPointerUp(bool over) override;

private:
    void ShowGraphic();
};

}  // namespace eng
