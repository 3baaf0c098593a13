#pragma once
// The play scene's sky colour, and the ground the bonus knife recolours.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Describer;
class MeshRenderer;
}  // namespace eng

namespace twang {

class EnvironmentManager : public eng::Component {
public:
    static inline EnvironmentManager* instance = nullptr;

    eng::Color cameraColor{0.55f, 0.80f, 0.98f, 1};
    // The renderer of the object named "Plane", found on the first frame.
    eng::MeshRenderer* ground = nullptr;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace twang
