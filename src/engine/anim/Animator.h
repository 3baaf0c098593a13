#pragma once
// Plays the states of a controller on its object and the objects below it. Triggers move it from
// state to state along the controller's transitions; a trigger stays set until a transition
// uses it or ResetTrigger clears it.
//
// Timing: animators are evaluated once per frame after Update and the sequences, before
// LateUpdate, so LateUpdate sees this frame's pose. A state's time is 0 on the frame it starts
// (Play, a trigger, or being enabled) and grows by the frame time from then on: game time, or
// real time with `unscaledTime`. A looping state wraps; one that does not loop holds its last
// pose while its normalised time keeps counting past 1. Enabling the animator (or showing its
// object) starts again from the default state with no trigger set, unless `keepStateOnDisable`.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/time/Sequence.h"

namespace eng {

class Animator : public Component {
public:
    AnimControllerRef controller;
    float speed = 1;
    bool unscaledTime = false;
    bool keepStateOnDisable = false;

    void Describe(Describer& d);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetController(AnimControllerRef c);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(std::string_view name) const;
    // Jumps to a state now; its pose shows at this frame's evaluation.
    void Play(const std::string& state) { Play(state, 0.0f); }
    void Play(const std::string& state, float normalizedTime);

    // The current state, its length in seconds at the current speed, and its normalised time
    // (0 at the start, 1 at the end of the first pass, 2.5 halfway through a loop's third pass).
    const std::string& currentStateName() const;
    int currentState() const { return state_; }
    bool IsInState(std::string_view name) const;
    float GetCurrentStateLength() const;
    float normalizedTime() const;
    float stateTime() const { return time_; }

    // Advances this animator by dt seconds and applies its pose (the animation system calls it).
    void Evaluate(float dt);
    static void EvaluateAll();
    static void ForgetAll();
    static size_t LiveCount();

private:
    // Picks up a controller assigned straight to the field after Awake.
    void Bind();
    const AnimState* State() const;
    float Rate() const;
    void Enter(int state, float time);  // during an evaluation: start events fire now
    void Hold(int state, float time);   // outside one: the next evaluation shows it
    void Restart();
    void FireEvents(float from, float to);
    void Apply();
    const AnimTransition* NextTransition() const;

    int state_ = -1;
    float time_ = 0;
    bool holdFirstFrame_ = true;  // the next evaluation shows time_ instead of advancing
    float heldFrom_ = -1;         // events after this time fire at that evaluation
    const AnimController* bound_ = nullptr;
    std::vector<unsigned char> triggers_;
    std::vector<unsigned char> warned_;  // per track of the current controller: missing target logged
    size_t listIndex_ = SIZE_MAX;
};

// Waits until the animator's current state, as it stands when the wait begins, has played once:
// its length at the animator's speed, on the animator's own clock (real time for an unscaled
// one, so a paused game does not hold up an interface animation). A sequence that starts a
// one-shot animation uses it to go on when the animation is over:
//
//     shuffle->SetEnabled(true);
//     co_await eng::StatePlayed(*shuffle);
struct StatePlayed {
    float seconds;
    bool realTime;
    explicit StatePlayed(const Animator& a) : seconds(a.GetCurrentStateLength()), realTime(a.unscaledTime) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        if (realTime)
            RealSeconds(seconds).await_suspend(h);
        else
            Seconds(seconds).await_suspend(h);
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
