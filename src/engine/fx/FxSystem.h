#pragma once
// Particle systems in the frame loop: every live system is stepped once a frame with the game's
// frame time, after Update and sequences and before LateUpdate, and raises its collision
// callbacks there. Install it after physics.
#include "engine/app/EngineSystem.h"

namespace eng {

class Engine;

class FxSystem final : public EngineSystem {
public:
    const char* Name() const override { return "fx"; }
    void BeforeLateUpdate() override;
};

// Adds the particle hook to the engine (once; a second call returns the first one).
FxSystem* InstallParticles(Engine& engine);

}  // namespace eng
