#include "engine/render/Light.h"

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace eng {

ENG_COMPONENT(Light);

namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Light::~Light() { Unlist(); }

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

Light* Light::Sun() { return List().empty() ? nullptr : List().front(); }
std::span<Light* const> Light::All() { return List(); }

void Light::OnEnable() {
    if (listed_) return;
    listed_ = true;
    List().push_back(this);
}
void Light::OnDisable() { Unlist(); }
void Light::OnDestroy() { Unlist(); }
void Light::Unlist() {
    if (!listed_) return;
    listed_ = false;
    std::erase(List(), this);
}

}  // namespace eng
