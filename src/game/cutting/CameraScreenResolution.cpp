/*
 * Waits briefly after the start, then sets the game camera's field of view once from its aspect; a
 * later change of shape needs another ChangeCamerSize call.
 */
#include "game/cutting/CameraScreenResolution.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/render/VirtualCamera.h"

namespace twang {

ENG_COMPONENT(CameraScreenResolution);

void CameraScreenResolution::Describe(eng::Describer& d) {
    d.field("vCam", vCam);
    d.field("iPhoneX", iPhoneX);
    d.field("iPhhone6", iPhhone6);
    d.field("iPad", iPad);
}

void CameraScreenResolution::Awake() { eng::ClaimInstance(instance, this); }

void CameraScreenResolution::OnDestroy() { eng::ReleaseInstance(instance, this); }

void CameraScreenResolution::Start() { StartSequence(FitSoon()); }

eng::Sequence CameraScreenResolution::FitSoon() {
    // The window settles its size over the first frames; fit once it has.
    co_await eng::Seconds(0.1f);
    ChangeCamerSize();
}

// Both limits are inclusive. With the default fields, a 9:16 screen (0.5625) gets 36, a 9:20 one
// (0.45) gets 42 and a 3:4 one (0.75) gets 33.
float CameraScreenResolution::FieldOfViewFor(float a) const {
    if (a <= 0.5f) return iPhoneX;
    if (a <= 0.6f) return iPhhone6;
    return iPad;
}

void CameraScreenResolution::ChangeCamerSize() {
    if (!vCam) return;
    vCam->fieldOfView = FieldOfViewFor(vCam->aspect());
}

}  // namespace twang
