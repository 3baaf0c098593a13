/*
 * Describes the light's settings as named fields and keeps the light in the live set from enable
 * until disable, destroy or destruction, whichever comes first. Sun and All read that set.
 */
#include "engine/render/Light.h"

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace eng {

ENG_COMPONENT(Light);

Light::~Light() { live_.Leave(this); }

void Light::Describe(Describer& d) {
    d.field("color", color);
    d.field("intensity", intensity);
    d.field("shadows", shadows);
    d.field("shadowStrength", shadowStrength);
    d.field("ambientSkyColor", ambientSkyColor);
    d.field("ambientGroundColor", ambientGroundColor);
    d.field("ambientIntensity", ambientIntensity);
}

Vec3 Light::direction() const { return transform->forward(); }

// Null when the set is empty, so callers must check before using the result.
Light* Light::Sun() {
    auto all = LiveSet<Light>::All();
    return all.empty() ? nullptr : all.front();
}
std::span<Light* const> Light::All() { return LiveSet<Light>::All(); }

void Light::OnEnable() { live_.Enter(this); }
void Light::OnDisable() { live_.Leave(this); }
void Light::OnDestroy() { live_.Leave(this); }

}  // namespace eng
