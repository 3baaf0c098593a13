#pragma once
// Fits the game camera's field of view to the shape of the screen: tall phones need a wider
// view to keep the whole object in frame, tablets a narrower one to keep it large.
#include "engine/core/Component.h"
#include "engine/time/Sequence.h"

namespace eng {
class VirtualCamera;
class Describer;
}  // namespace eng

namespace twang {

class CameraScreenResolution : public eng::Component {
public:
    static inline CameraScreenResolution* instance = nullptr;

    // The game camera: it drives the main camera's view.
    eng::VirtualCamera* vCam = nullptr;
    // Vertical fields of view in degrees for tall (aspect <= 0.5), ordinary (<= 0.6) and wide screens.
    float iPhoneX = 42;
    float iPhhone6 = 36;  // the doubled h, like ChangeCamerSize, is the name the game's design spells
    float iPad = 33;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ChangeCamerSize();
    // The field of view for a screen of aspect `a` (width / height).
    float FieldOfViewFor(float a) const;

private:
    eng::Sequence FitSoon();
};

}  // namespace twang
