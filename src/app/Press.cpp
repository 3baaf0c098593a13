/*
 * Plays a press on a button as two pointer events with an engine frame after each, and judges the
 * outcome by the button's click count. The overload taking a path only finds the button and passes
 * it on. Failures found before the first event return with `why` set and run no frame.
 */
#include "app/Press.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace twang {

PressResult Press(eng::Engine& engine, std::string_view path) {
    PressResult r;
    eng::SceneObject* o = engine.world().Find(path);
    if (!o) {
        r.why = eng::format("no shown object at \"{}\"", path);
        return r;
    }
    auto* button = o->GetComponent<eng::Button>();
    if (!button) {
        r.why = eng::format("\"{}\" is not a button", path);
        return r;
    }
    return Press(engine, *button);
}

PressResult Press(eng::Engine& engine, eng::Button& control) {
    PressResult r;
    std::string path = control.gameObject->Path();
    if (!control.gameObject->activeInHierarchy()) {
        r.why = "\"" + path + "\" is not shown";
        return r;
    }
    eng::RectTransform* rect = eng::RectTransform::Of(control.gameObject);
    if (!rect) {
        r.why = "\"" + path + "\" has no place on the screen";
        return r;
    }
    // Without the interface system nothing would hit-test the press; that is not a way to
    // reach a control.
    if (!eng::UiSystem::Current()) {
        r.why = "no interface is running to take the press on \"" + path + "\"";
        return r;
    }
    eng::Vec2 at = rect->ScreenRect().center();
    bool wasInteractable = control.IsInteractable();
    // Read before any event goes out, because the frames below can change it; `landed` is the
    // difference.
    unsigned before = control.clickCount();
    eng::Input::Push({eng::PointerEvent::Kind::Down, at});
    r.alive = engine.Frame();
    // What the finger came down on, for the message when the press goes elsewhere.
    eng::Graphic* top = eng::UiSystem::Raycast(at);
    eng::Input::Push({eng::PointerEvent::Kind::Up, at});
    // Frame() stands on the left so that the lift is still played when the first frame asked to
    // quit.
    r.alive = engine.Frame() && r.alive;
    r.landed = control.clickCount() != before;
    if (r.landed) return r;
    // The reasons go from most to least specific. A graphic inside the button, such as its label,
    // is not reported as covering it.
    std::string where = eng::format("the press at ({}, {})", static_cast<int>(at.x), static_cast<int>(at.y));
    if (!wasInteractable)
        r.why = where + " did not reach \"" + path + "\": it does not take presses now";
    else if (top && top->gameObject != control.gameObject &&
             !top->gameObject->transform.IsChildOf(&control.gameObject->transform))
        r.why = where + " did not reach \"" + path + "\" (\"" + top->gameObject->Path() + "\" is on top)";
    else
        r.why = where + " did not reach \"" + path + "\"";
    return r;
}

}  // namespace twang
