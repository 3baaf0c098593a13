#pragma once
// On a gun knife's shot particle system: a shot that touches a band cuts it, and every shot
// that lands gives the cut feedback, whatever it hit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"

namespace twang {

class ParticleCollision : public eng::Component {
public:
    eng::ParticleSystem* particle = nullptr;
    std::vector<eng::ParticleCollisionEvent> collisionEvents;

    void Start() override;
    void OnParticleCollision(eng::SceneObject* other) override;
};

}  // namespace twang
