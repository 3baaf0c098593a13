/*
 * Steps animators and then tweens from a single engine system before late update, so when both
 * drive the same property the tween's value is the one that stays.
 */
#include "engine/anim/AnimSystem.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/app/Engine.h"

namespace eng {

namespace {

class AnimSystem final : public EngineSystem {
public:
    AnimSystem() { Tween::KillEverything(); }
    ~AnimSystem() override {
        // Whatever is left belongs to the engine going away.
        Tween::KillEverything();
        Animator::ForgetAll();
    }
    const char* Name() const override { return "anim"; }
    void BeforeLateUpdate() override {
        Animator::EvaluateAll();
        Tween::UpdateAll();
    }
};

}  // namespace

void InstallAnim(Engine& engine) {
    // A second install on the same engine does nothing.
    if (engine.GetSystem<AnimSystem>()) return;
    engine.AddSystem(std::make_unique<AnimSystem>());
}

}  // namespace eng
