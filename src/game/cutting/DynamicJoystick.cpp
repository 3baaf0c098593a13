/*
 * Turns the first touch into a direction for the knife, which InputManager reads while dragging.
 * Update passes each touch phase to Press, Drag or Release; these keep the centre and direction,
 * and Place draws the base and handle from the two. Distances are set in canvas units and scaled
 * to pixels before they are compared with the finger.
 */
#include "game/cutting/DynamicJoystick.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace twang {

ENG_COMPONENT(DynamicJoystick);

void DynamicJoystick::Describe(eng::Describer& d) {
    d.field("radius", radius);
    d.field("deadZone", deadZone);
    d.field("background", background);
    d.field("handle", handle);
}

void DynamicJoystick::Start() {
    if (background) background->SetActive(false);
}

// Falls back to 1, so canvas units count as pixels when no canvas is found.
float DynamicJoystick::PixelsPerUnit() const {
    eng::RectTransform* rt = eng::RectTransform::Of(gameObject);
    eng::Canvas* canvas = rt ? rt->canvas() : nullptr;
    return canvas ? canvas->scaleFactor() : 1.0f;
}

void DynamicJoystick::Update() {
    if (eng::Input::touchCount() == 0) return;
    const eng::Touch& t = eng::Input::GetTouch(0);
    switch (t.phase) {
        case eng::TouchPhase::Began:
            Press(t.position);
            break;
        case eng::TouchPhase::Moved:
            Drag(t.position);
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Canceled:
            Release();
            break;
        case eng::TouchPhase::Stationary:
            break;
    }
}

void DynamicJoystick::Press(eng::Vec2 screen) {
    down_ = true;
    centre_ = screen;
    direction_ = {};
    if (background) background->SetActive(true);
    Place();
}

void DynamicJoystick::Drag(eng::Vec2 screen) {
    // A move with no press before it starts the joystick at this point, with no direction yet.
    if (!down_) return Press(screen);
    float reach = radius * PixelsPerUnit();
    eng::Vec2 d = screen - centre_;
    float len = d.Length();
    if (len > reach && reach > 0) {
        // Pulls the centre along so the finger stays exactly at full reach. With a reach of 110
        // and the finger 150 to the right, the centre moves 40 right and the direction becomes (1,
        // 0).
        centre_ = screen - d * (reach / len);
        d = screen - centre_;
        len = reach;
    }
    // The reach test also prevents a division by zero. At scale 1, 5 pixels reads as rest and 55
    // of 110 gives 0.5.
    direction_ = (len < deadZone * PixelsPerUnit() || reach <= 0) ? eng::Vec2{} : d / reach;
    Place();
}

void DynamicJoystick::Release() {
    down_ = false;
    direction_ = {};
    if (background) background->SetActive(false);
}

void DynamicJoystick::Place() {
    // Canvas world space is screen pixels, so the base sits right under the finger.
    if (background) background->transform.SetPosition({centre_.x, centre_.y, 0});
    if (handle) {
        float reach = radius * PixelsPerUnit();
        eng::Vec2 p = centre_ + direction_ * reach;
        handle->transform.SetPosition({p.x, p.y, 0});
    }
}

}  // namespace twang
