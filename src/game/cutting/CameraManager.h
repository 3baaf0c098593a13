#pragma once
// Switches between the play scene's virtual cameras: one live at a time.
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Describer;
class Transform;
class VirtualCamera;
}  // namespace eng

namespace twang {

class CameraManager : public eng::Component {
public:
    static inline CameraManager* instance = nullptr;

    std::vector<eng::VirtualCamera*> vCams;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    // Makes the camera at `camera` the live one; with a `target` it looks at that target and
    // follows `followTarget`. An index outside the list leaves the cameras as they are.
    void ActivateCamera(int camera, eng::Transform* target, eng::Transform* followTarget);
    // For controls: the camera keeps its targets.
    void ActivateCamera(int camera) { ActivateCamera(camera, nullptr, nullptr); }
};

}  // namespace twang
