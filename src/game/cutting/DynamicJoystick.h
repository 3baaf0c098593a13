#pragma once
// The on-screen joystick that turns the knife: it appears where the finger goes down and reports
// the finger's direction from that point, each axis in -1..1. When the finger runs further than
// the joystick's radius the base follows it, so a long stroke keeps reporting where it heads.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Describer;
class SceneObject;
}  // namespace eng

namespace twang {

class DynamicJoystick : public eng::Component {
public:
    // Reach of the handle from the centre, in canvas units.
    float radius = 110;
    // Movement below this (canvas units) is a finger at rest.
    float deadZone = 6;
    eng::SceneObject* background = nullptr;
    eng::SceneObject* handle = nullptr;

    void Describe(eng::Describer& d);
    void Start() override;
    void Update() override;

    // The current direction while the finger is down, (0, 0) otherwise.
    eng::Vec2 Direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }

    // Feeds one pointer sample in screen pixels (Update does this from the input each frame).
    void Press(eng::Vec2 screen);
    void Drag(eng::Vec2 screen);
    void Release();

private:
    float PixelsPerUnit() const;
    void Place();
    eng::Vec2 centre_;
    eng::Vec2 direction_;
    bool down_ = false;
};

}  // namespace twang
