/*
 * Passes the engine's step and after-step calls to the physics scene the system owns.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/app/Engine.h"
#include "engine/physics/PhysicsScene.h"

namespace eng {

PhysicsSystem::PhysicsSystem() : scene_(std::make_unique<detail::PhysicsScene>()) {}

// Defined here because unique_ptr needs the complete PhysicsScene to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::PhysicsStep(float dt) {
    scene_->Step(dt);
    ++steps_;
}

void PhysicsSystem::AfterPhysics() { scene_->DeliverEvents(); }

PhysicsSystem* InstallPhysics(Engine& engine) {
    // Returning early also skips Adopt, so a repeat call adopts nothing twice.
    if (auto* existing = engine.GetSystem<PhysicsSystem>()) return existing;
    auto* sys = static_cast<PhysicsSystem*>(engine.AddSystem(std::make_unique<PhysicsSystem>()));
    sys->scene().Adopt(engine.world());
    return sys;
}

}  // namespace eng
