/*
 * Connects the engine's frame hook to the particle step; installing looks for an existing hook
 * first, so particles never step twice.
 */
#include "engine/fx/FxSystem.h"

#include <memory>

#include "engine/app/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/time/Time.h"

namespace eng {

void FxSystem::BeforeLateUpdate() { ParticleSystem::StepAll(Time::deltaTime); }

FxSystem* InstallParticles(Engine& engine) {
    if (auto* existing = engine.GetSystem<FxSystem>()) return existing;
    return static_cast<FxSystem*>(engine.AddSystem(std::make_unique<FxSystem>()));
}

}  // namespace eng
