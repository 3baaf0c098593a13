/*
 * Runs small animations from a shared pool of reusable slots. A starting call fills a slot, adds
 * an entry to the running list and returns an index and generation, which Get checks so that a
 * handle to a finished tween does nothing. UpdateAll steps the running entries: Step counts down
 * the delay, captures the start value, applies the eased value and, at the end, frees the slot
 * before the completion callback runs. Targets get a TweenLink component, which kills their tweens
 * when they go.
 */
#include "engine/anim/Tween.h"

#include <deque>
#include <vector>

#include "engine/anim/AnimTargets.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

enum class TweenKind : unsigned char { Move, MoveLocal, Scale, Rotate, Property, Value };

struct Slot {
    // Goes up when the slot is freed, which makes older handles and running entries stale. It
    // starts at 1, so the 0 of a default handle does not match a fresh slot.
    uint32_t generation = 1;
    bool active = false;
    bool started = false;
    bool unscaled = false;
    bool yoyo = false;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    SceneObject* target = nullptr;  // also the owner's object for value tweens
    const AnimProperty* property = nullptr;
    AnimValue from, to;
    // `elapsed` counts within the current pass only; `passesDone` holds the earlier ones.
    float duration = 0, elapsed = 0, delay = 0;
    int passes = 1, passesDone = 0;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

// Kills the tweens of an object when it goes (destroyed, or handed back to the pool). Not a
// registered type: content never sees it.
class TweenLink final : public Component {
public:
    ~TweenLink() override { Tween::KillAll(gameObject); }
    void OnDestroy() override { Tween::KillAll(gameObject); }
    void OnDespawn() override { Tween::KillAll(gameObject); }
};

struct Pool {
    // A deque: slots never move, so a callback that starts tweens (growing the pool) cannot pull
    // the running tween's callback out from under it.
    std::deque<Slot> slots;
    std::vector<uint32_t> free;
    // In start order. A freed slot may be handed out again before the list is tidied, so an
    // entry counts only while its generation matches the slot's.
    struct Entry {
        uint32_t index, generation;
    };
    std::vector<Entry> running;
    bool dirty = false;
    Pool() {
        free.reserve(64);
        running.reserve(64);
    }
};

Pool& P() {
    static Pool p;
    return p;
}

// Null when the index is out of range, the slot is free, or it now belongs to a later tween. Step
// and Kill ask again after Apply, since an update callback may have ended the tween.
Slot* Get(uint32_t index, uint32_t generation) {
    Pool& p = P();
    if (index >= p.slots.size()) return nullptr;
    Slot& s = p.slots[index];
    return (s.active && s.generation == generation) ? &s : nullptr;
}

void Link(SceneObject* obj) {
    if (obj && !obj->GetComponent<TweenLink>()) obj->AddComponent<TweenLink>();
}

TweenHandle Start(TweenKind kind, SceneObject* target, float duration, Ease ease) {
    Pool& p = P();
    uint32_t index;
    if (!p.free.empty()) {
        index = p.free.back();
        p.free.pop_back();
    } else {
        index = static_cast<uint32_t>(p.slots.size());
        p.slots.emplace_back();
    }
    Slot& s = p.slots[index];
    uint32_t gen = s.generation;
    s.active = true;
    s.started = false;
    s.unscaled = false;
    s.yoyo = false;
    s.kind = kind;
    s.ease = ease;
    s.target = target;
    s.property = nullptr;
    s.from = s.to = AnimValue{};
    s.duration = duration > 0 ? duration : 0;
    s.elapsed = s.delay = 0;
    s.passes = 1;
    s.passesDone = 0;
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    p.running.push_back({index, gen});
    Link(target);
    return TweenHandle(index, gen);
}

// Raising the generation cuts off the old handles at once. The entry in `running` stays until
// UpdateAll tidies the list, so positions in it hold while a pass walks over them.
void Free(uint32_t index) {
    Pool& p = P();
    Slot& s = p.slots[index];
    s.active = false;
    ++s.generation;
    s.target = nullptr;
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    p.free.push_back(index);
    p.dirty = true;
}

AnimTarget PropertyTarget(const Slot& s) { return AnimTargets::Resolve(*s.property, s.target, {}); }

// Reads the start value from the target once per tween, at the first step after the delay or on a
// completing Kill. Value tweens already have theirs.
void Capture(Slot& s) {
    switch (s.kind) {
        case TweenKind::Move: {
            Vec3 p = s.target->transform.position();
            s.from.v[0] = p.x;
            s.from.v[1] = p.y;
            s.from.v[2] = p.z;
            break;
        }
        case TweenKind::MoveLocal:
        case TweenKind::Scale:
        case TweenKind::Rotate: {
            static const AnimProperty* pos = AnimTargets::Find("localPosition");
            static const AnimProperty* scale = AnimTargets::Find("localScale");
            static const AnimProperty* rot = AnimTargets::Find("localRotation");
            const AnimProperty* prop =
                s.kind == TweenKind::MoveLocal ? pos : (s.kind == TweenKind::Scale ? scale : rot);
            prop->objectGet(s.target, s.from);
            break;
        }
        case TweenKind::Property: {
            AnimTarget t = PropertyTarget(s);
            // With no component to read, start equals end, so one that turns up later is set
            // straight to the end value.
            if (t)
                AnimTargets::Get(*s.property, t, s.from);
            else
                s.from = s.to;
            break;
        }
        case TweenKind::Value:
            break;
    }
}

// Writes the value at eased progress e.
void Apply(uint32_t index, float e) {
    Slot& s = P().slots[index];
    AnimValue v;
    // `e` is not clamped, so curves that overshoot go past the end: from 1 to 1.2 with e = 1.1
    // gives 1.22.
    for (int k = 0; k < 4; ++k) v.v[k] = s.from.v[k] + (s.to.v[k] - s.from.v[k]) * e;
    switch (s.kind) {
        case TweenKind::Move:
            s.target->transform.SetPosition({v.v[0], v.v[1], v.v[2]});
            break;
        case TweenKind::MoveLocal:
            s.target->transform.SetLocalPosition({v.v[0], v.v[1], v.v[2]});
            break;
        case TweenKind::Scale:
            s.target->transform.SetLocalScale({v.v[0], v.v[1], v.v[2]});
            break;
        case TweenKind::Rotate:
            s.target->transform.SetLocalEulerAngles({v.v[0], v.v[1], v.v[2]});
            break;
        case TweenKind::Property: {
            // Found again each frame: the component may have been removed meanwhile.
            AnimTarget t = PropertyTarget(s);
            if (t) AnimTargets::Set(*s.property, t, v);
            break;
        }
        case TweenKind::Value:
            if (s.onUpdate) {
                // The callback may start tweens (the pool may grow) or kill this one.
                auto& f = s.onUpdate;
                f(v.v[0]);
            }
            break;
    }
}

float Progress(const Slot& s) { return s.duration > 0 ? Clamp01(s.elapsed / s.duration) : 1.0f; }

// A backward pass runs the curve mirrored in time: a quarter of the way into it, OutQuad is read
// at 0.75 and gives 0.9375.
float Eased(const Slot& s) {
    float u = Progress(s);
    bool backwards = s.yoyo && (s.passesDone % 2 == 1);
    return Evaluate(s.ease, backwards ? 1.0f - u : u);
}

// The callback is moved out first because Free clears it. The slot is already free when it runs,
// so the callback may start a tween that takes the same slot.
void Finish(uint32_t index, bool runComplete) {
    Slot& s = P().slots[index];
    std::function<void()> done = std::move(s.onComplete);
    Free(index);
    if (runComplete && done) done();
}

void Step(uint32_t index, uint32_t generation) {
    Slot* s = Get(index, generation);
    if (!s) return;
    float dt = s->unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    if (s->delay > 0) {
        s->delay -= dt;
        if (s->delay > 0) return;
        // Time beyond the delay counts towards the tween: 0.01 s of delay left and a 0.016 s frame
        // give it 0.006 s.
        dt = -s->delay;
        s->delay = 0;
    }
    if (!s->started) {
        s->started = true;
        Capture(*s);
    }
    s->elapsed += dt;
    // Each finished pass is applied at its end before the next begins, so a long frame skips no
    // end value. With duration 0.5, three passes and elapsed 1.2, this applies the ends of passes
    // one and two, then the third at 0.2 s (progress 0.4).
    while (true) {
        Apply(index, Eased(*s));
        s = Get(index, generation);
        if (!s) return;
        if (Progress(*s) < 1.0f) return;
        // A negative `passes` never breaks out here, so the tween repeats until it is killed.
        if (s->passes >= 0 && s->passesDone + 1 >= s->passes) break;
        ++s->passesDone;
        s->elapsed = s->duration > 0 ? s->elapsed - s->duration : 0;
        // A tween of zero duration returns here too, doing one pass per frame; otherwise an
        // endless one would never leave the loop.
        if (s->duration <= 0 || s->elapsed < s->duration) {
            Apply(index, Eased(*s));
            return;
        }
    }
    Finish(index, true);
}

}  // namespace

bool TweenHandle::IsActive() const { return Get(index_, generation_) != nullptr; }

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Slot* s = Get(index_, generation_)) s->ease = ease;
    return *this;
}
// On a tween already under way, the delay holds it where it stands for that long.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Slot* s = Get(index_, generation_)) s->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (Slot* s = Get(index_, generation_)) s->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int passes, bool yoyo) {
    if (Slot* s = Get(index_, generation_)) {
        s->passes = passes == 0 ? 1 : passes;
        s->yoyo = yoyo;
    }
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
    if (Slot* s = Get(index_, generation_)) s->onComplete = std::move(f);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    Slot* s = Get(index_, generation_);
    if (!s) return;
    if (complete) {
        // A tween killed before its first step has no start value yet, and a yoyo that ends
        // backwards needs it.
        if (!s->started) {
            s->started = true;
            Capture(*s);
        }
        // A yoyo that ends on a backward pass ends where it began.
        bool backwards = s->yoyo && s->passes > 0 && (s->passes - 1) % 2 == 1;
        Apply(index_, Evaluate(s->ease, backwards ? 0.0f : 1.0f));
        if (!Get(index_, generation_)) return;
    }
    Finish(index_, complete);
}

namespace {
AnimValue FromVec3(Vec3 v) {
    AnimValue a;
    a.v[0] = v.x;
    a.v[1] = v.y;
    a.v[2] = v.z;
    return a;
}

TweenHandle StartTransform(TweenKind kind, Transform* t, Vec3 to, float duration, Ease ease) {
    if (!t) return {};
    TweenHandle h = Start(kind, t->gameObject(), duration, ease);
    // The handle keeps its index private, so the slot is reached through the entry Start just
    // appended.
    P().slots[P().running.back().index].to = FromVec3(to);
    return h;
}

// Resolves the property before taking a slot, so an object without it uses none: it logs a warning
// and returns an inactive handle. A null object or an unknown property name returns one silently.
TweenHandle StartProperty(const char* property, SceneObject* obj, AnimValue to, float duration, Ease ease) {
    const AnimProperty* prop = AnimTargets::Find(property);
    if (!obj || !prop) return {};
    if (!AnimTargets::Resolve(*prop, obj, {})) {
        log::Warn("tween: '{}' has nothing with a {}", obj->name, property);
        return {};
    }
    TweenHandle h = Start(TweenKind::Property, obj, duration, ease);
    Slot& s = P().slots[P().running.back().index];
    s.property = prop;
    s.to = to;
    return h;
}
}  // namespace

void Tween::Prepare(SceneObject* target) { Link(target); }

TweenHandle Tween::Move(Transform* t, Vec3 to, float duration, Ease ease) {
    return StartTransform(TweenKind::Move, t, to, duration, ease);
}
TweenHandle Tween::MoveLocal(Transform* t, Vec3 to, float duration, Ease ease) {
    return StartTransform(TweenKind::MoveLocal, t, to, duration, ease);
}
TweenHandle Tween::Scale(Transform* t, Vec3 to, float duration, Ease ease) {
    return StartTransform(TweenKind::Scale, t, to, duration, ease);
}
TweenHandle Tween::Rotate(Transform* t, Vec3 to, float duration, Ease ease) {
    return StartTransform(TweenKind::Rotate, t, to, duration, ease);
}

TweenHandle Tween::Color(SceneObject* obj, eng::Color to, float duration, Ease ease) {
    AnimValue v;
    v.v[0] = to.r;
    v.v[1] = to.g;
    v.v[2] = to.b;
    v.v[3] = to.a;
    return StartProperty("colour", obj, v, duration, ease);
}

TweenHandle Tween::Fill(SceneObject* obj, float to, float duration, Ease ease) {
    AnimValue v;
    v.v[0] = to;
    return StartProperty("fill", obj, v, duration, ease);
}

// Without an owner the target stays null, so KillAll by object cannot reach this tween; it ends by
// itself, through its handle or by KillEverything.
TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onUpdate, Ease ease,
                         Component* owner) {
    TweenHandle h = Start(TweenKind::Value, owner ? owner->gameObject : nullptr, duration, ease);
    Slot& s = P().slots[P().running.back().index];
    s.from.v[0] = from;
    s.to.v[0] = to;
    s.onUpdate = std::move(onUpdate);
    return h;
}

void Tween::KillAll(SceneObject* target, bool complete) {
    if (!target) return;
    Pool& p = P();
    for (size_t i = 0; i < p.running.size(); ++i) {
        // Copied, as a completion callback may start a tween and move the vector's storage.
        auto [index, gen] = p.running[i];
        Slot* s = Get(index, gen);
        if (s && s->target == target) TweenHandle(index, gen).Kill(complete);
    }
}

// Runs no completion callbacks. Slots and their generations are kept, so handles from before stay
// inactive.
void Tween::KillEverything() {
    Pool& p = P();
    for (auto [index, gen] : p.running)
        if (Get(index, gen)) Free(index);
    p.running.clear();
    p.dirty = false;
}

size_t Tween::ActiveCount() {
    Pool& p = P();
    size_t n = 0;
    for (auto [index, gen] : p.running) n += Get(index, gen) ? 1 : 0;
    return n;
}

size_t Tween::PoolCapacity() { return P().slots.size(); }

void Tween::UpdateAll() {
    Pool& p = P();
    // Tweens started during the pass wait for the next frame.
    for (size_t i = 0, n = p.running.size(); i < n; ++i) Step(p.running[i].index, p.running[i].generation);
    if (p.dirty) {
        p.dirty = false;
        std::erase_if(p.running, [](const Pool::Entry& e) { return !Get(e.index, e.generation); });
    }
}

}  // namespace eng
