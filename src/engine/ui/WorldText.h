#pragma once
// A text label that stands at a point of the 3D scene: the score on a bucket, a "+50" over a
// target that was hit. The label itself is an ordinary interface text on a canvas below this
// object; every frame, after the game has moved things, it is placed where the main camera sees
// this object's position, turned upright. It is hidden while
// the point is behind the camera.
//
// A label may rise and go: with `lifetime` > 0 it climbs `rise` world units per second, fades
// over the last 40 % of its life and at the end hands the pooled instance it belongs to back to
// the object pool (or hides its object, when that did not come from the pool).
//
// Keep the object itself unscaled: the canvas below it takes its scale from the screen.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Describer;
class Text;

class WorldText final : public Component {
public:
    Text* text = nullptr;  // the interface text that shows the label
    float rise = 0;        // world units per second, while it lives
    float lifetime = 0;    // seconds; 0 keeps the label until hidden

    void Describe(Describer& d);
    void OnEnable() override;
    void LateUpdate() override;

    void SetText(std::string_view value);
    const std::string& value() const;
    // Places the label now (it is placed every frame anyway).
    void Place();
    // Where the label stands in the 3D scene (this object's position plus the rise so far).
    Vec3 anchor() const;

private:
    Vec3 start_{0, 0, 0};
    float age_ = 0;
    float alpha_ = -1;  // the text's own alpha, read on the first show and kept while fading
};

}  // namespace eng
