#pragma once
// A short shake and snap of the view for a hit: the picture jitters a few centimetres and narrows
// a little, then settles, all within a fraction of a second of real time. It moves the picture
// only (Camera::shake and Camera::zoomPunch), never the camera's pose, so rays from the screen,
// the knife's among them, stay where the finger is. The wobble is sines of fixed frequencies:
// the same hit always shakes the same way.
#include "engine/core/Component.h"

namespace eng {

class Camera;
class Describer;

class CameraShake : public Component {
public:
    float amplitude = 0.05f;  // the largest offset, world units
    float duration = 0.16f;   // real seconds to settle
    float frequency = 26.0f;  // wobbles a second
    float punch = 0.02f;      // the view narrows by this fraction at the snap

    void Describe(Describer& d);
    // Starts the shake again, `strength` times the amplitude and the punch (a stronger hit wins
    // over a weaker one still running).
    void Play(float strength = 1.0f);
    bool playing() const { return left_ > 0; }
    void Update() override;
    void OnDisable() override;

private:
    Camera* Target();
    float left_ = 0;
    float strength_ = 0;
};

}  // namespace eng
