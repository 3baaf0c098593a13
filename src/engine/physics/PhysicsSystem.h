#pragma once
// The physics world in the frame loop: one fixed step per PhysicsStep call, then contact and
// trigger callbacks in AfterPhysics. Install it right after the window, before any scene loads.
#include <memory>

#include "engine/app/EngineSystem.h"

namespace eng {

class Engine;
namespace detail {
class PhysicsScene;
}

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    const char* Name() const override { return "physics"; }
    void PhysicsStep(float dt) override;
    void AfterPhysics() override;

    detail::PhysicsScene& scene() { return *scene_; }
    // Steps since the system was installed.
    long long stepCount() const { return steps_; }

private:
    std::unique_ptr<detail::PhysicsScene> scene_;
    long long steps_ = 0;
};

// Adds the physics system to the engine (once; a second call returns the first system) and takes
// in every collider and body already live.
PhysicsSystem* InstallPhysics(Engine& engine);

}  // namespace eng
