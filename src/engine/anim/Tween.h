#pragma once
// Small one-off animations started from code:
//
//   Tween::Scale(icon->transform, {1.2f, 1.2f, 1}, 0.15f, Ease::OutBack)
//       .SetLoops(2, true)
//       .OnComplete([this] { Collected(); });
//
// The start value is read when the tween starts (after its delay). Tweens advance once per frame
// after the animators, so a tween wins over an animator track on the same property. They use game
// time unless SetUnscaled(). A tween ends when its object is destroyed or returned to the pool;
// its OnComplete runs only when it reaches its end (or is killed with complete = true).
//
// Tweens live in a pool that grows to the largest number ever running at once; starting and
// running them allocates nothing after that (an OnComplete capturing more than two pointers may).
#include <cstdint>
#include <functional>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"

namespace eng {

class Component;
class SceneObject;
class Transform;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    bool IsActive() const;
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Passes in all; -1 repeats for ever. With yoyo every second pass runs backwards.
    TweenHandle& SetLoops(int passes, bool yoyo = false);
    TweenHandle& OnComplete(std::function<void()> f);
    // Ends the tween; with `complete` it jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);

private:
    uint32_t index_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

class Tween {
public:
    static TweenHandle Move(Transform* t, Vec3 worldTo, float duration, Ease ease = Ease::OutQuad);
    static TweenHandle MoveLocal(Transform* t, Vec3 localTo, float duration, Ease ease = Ease::OutQuad);
    static TweenHandle Scale(Transform* t, Vec3 to, float duration, Ease ease = Ease::OutQuad);
    // Local Euler angles in degrees, interpolated per axis (so 0 to 360 is a full turn).
    static TweenHandle Rotate(Transform* t, Vec3 eulerTo, float duration, Ease ease = Ease::OutQuad);
    // Any animated property of the object ("colour", "fill", ...); the first registered component
    // found on it, as animator tracks choose.
    static TweenHandle Color(SceneObject* obj, eng::Color to, float duration, Ease ease = Ease::OutQuad);
    static TweenHandle Fill(SceneObject* obj, float to, float duration, Ease ease = Ease::OutQuad);
    // A number from `from` to `to`, handed to onUpdate every frame. With an owner the tween ends
    // when the owner's object goes.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate,
                             Ease ease = Ease::OutQuad, Component* owner = nullptr);

    // Gives `target` now what its first tween would add to it, so that tween allocates
    // nothing (a pooled piece, prepared while it waits in the pool).
    static void Prepare(SceneObject* target);
    static void KillAll(SceneObject* target, bool complete = false);
    static void KillEverything();
    static size_t ActiveCount();
    static size_t PoolCapacity();

    // The animation system calls this once per frame.
    static void UpdateAll();
};

}  // namespace eng
