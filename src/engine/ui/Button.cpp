/*
 * Handles pressing, tinting and clicking for buttons and toggles. Both build on Selectable, whose
 * state picks a target colour that LateUpdate fades the graphic towards. A release over the
 * control that was pressed leads to Click, which checks again that input is allowed, then runs the
 * listed bindings before the code listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"

namespace eng {

ENG_COMPONENT(Button);
ENG_COMPONENT(Toggle);

void ColorBlock::Describe(Describer& d) {
    d.field("normalColor", normalColor);
    d.field("pressedColor", pressedColor);
    d.field("disabledColor", disabledColor);
    d.field("fadeDuration", fadeDuration);
}

void Selectable::DescribeSelectable(Describer& d) {
    d.field("interactable", interactable);
    d.field("transition", transition);
    d.field("colors", colors);
    d.field("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Code often adds the button before its image; by the first frame both are there.
void Selectable::Start() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    tintValid_ = false;  // shown again, it starts in its state without a fade
}

// Worked out afresh on each call, so a change in a canvas group shows in the next tint or click.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject);
}

// Disabled wins over pressed, so a control switched off while held shows the disabled colour.
Color Selectable::TargetTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    if (pressed_) return colors.pressedColor;
    return colors.normalColor;
}

void Selectable::SnapTint() {
    tint_ = TargetTint();
    tintValid_ = true;
    if (targetGraphic && transition == Transition::ColorTint) targetGraphic->SetTint(tint_);
}

void Selectable::LateUpdate() {
    if (!targetGraphic || transition != Transition::ColorTint) return;
    if (targetGraphic->destroyed()) {
        targetGraphic = nullptr;
        return;
    }
    Color want = TargetTint();
    // A duration of 0 must leave here, since the step below divides by it.
    if (!tintValid_ || colors.fadeDuration <= 0) {
        SnapTint();
        return;
    }
    // Real time: menus that pause the game still animate their buttons. A linear fade arrives
    // exactly, so a settled button has exactly its state's colour.
    float step = Time::unscaledDeltaTime / colors.fadeDuration;
    tint_ = {MoveTowards(tint_.r, want.r, step), MoveTowards(tint_.g, want.g, step), MoveTowards(tint_.b, want.b, step),
             MoveTowards(tint_.a, want.a, step)};
    targetGraphic->SetTint(tint_);
}

void Button::Describe(Describer& d) {
    DescribeSelectable(d);
    d.field("onClick", onClick);
    d.method("Click", &Button::Click);
}

void Button::Click() {
    if (!IsInteractable()) return;
    ++clicks_;
    // The size is read again each turn, as a binding may change the list.
    for (size_t i = 0; i < onClick.size(); ++i) onClick[i].Invoke();
    clicked.Raise();
}

void Button::OnPointerUp(bool over) {
    bool was = isPressed();
    Selectable::OnPointerUp(over);
    if (was && over) Click();
}

void Toggle::Describe(Describer& d) {
    DescribeSelectable(d);
    d.field("isOn", isOn);
    d.field("graphic", graphic);
    d.field("onValueChanged", onValueChangedBindings);
    d.method("Click", &Toggle::Click);
    d.method("SetIsOn", &Toggle::SetOn);
}

// Replaces the base Start, so it must call it or the graphic lookup there is lost.
void Toggle::Start() {
    Selectable::Start();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (graphic && !graphic->destroyed() && graphic->enabled() != isOn) graphic->SetEnabled(isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    // Repeated each frame so that isOn set directly, without SetIsOn, still shows.
    ShowGraphic();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn) return;
    isOn = on;
    ShowGraphic();
    if (!notify) return;
    for (size_t i = 0; i < onValueChangedBindings.size(); ++i) onValueChangedBindings[i].Invoke();
    // isOn is read here, after the bindings: if one switched it back, listeners get that value.
    onValueChanged.Raise(isOn);
}

void Toggle::Click() {
    if (!IsInteractable()) return;
    SetIsOn(!isOn, true);
}

void Toggle::OnPointerUp(bool over) {
    bool was = isPressed();
    Selectable::OnPointerUp(over);
    if (was && over) Click();
}

}  // namespace eng
