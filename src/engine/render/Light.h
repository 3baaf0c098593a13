#pragma once
// The sun: a directional light shining along its object's forward axis, with the sky's
// hemispherical fill that comes with it. The first enabled light is the one the renderer uses;
// a scene without one gets a soft default from above and in front.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/LiveSet.h"
#include "engine/core/Math.h"

namespace eng {

class Describer;

class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.92f, 1};  // sRGB
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.55f;  // 0: no darkening, 1: only the fill light in shadow
    // Ambient fill: light from the sky above blending into light bounced off the ground below.
    Color ambientSkyColor{0.80f, 0.86f, 0.95f, 1};
    Color ambientGroundColor{0.62f, 0.58f, 0.55f, 1};
    float ambientIntensity = 0.45f;

    ~Light() override;
    void Describe(Describer& d);

    // Direction the light travels (world space).
    Vec3 direction() const;

    static Light* Sun();
    static std::span<Light* const> All();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    LiveSet<Light> live_;
};

}  // namespace eng
