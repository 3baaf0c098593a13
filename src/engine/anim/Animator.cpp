/*
 * Runs the state machine of each enabled animator once per frame and writes the sampled tracks to
 * scene objects. OnEnable adds an animator to a shared list, which EvaluateAll walks; Evaluate
 * then advances time, fires the events passed, follows transitions and ends with Apply. Play and
 * SetTrigger change only the animator's own state, and the scene follows at the next Evaluate.
 * Events call into components that may disable or redirect this very animator, so its state is
 * checked again after they fire.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace eng {

ENG_COMPONENT(Animator);

namespace {
// In order of enabling. A disabled animator leaves a null behind, so the indexes held in
// listIndex_ and by a running pass stay right until the list is compacted.
std::vector<Animator*> gLive;
bool gDirty = false;
// Depth of nested passes; only the outermost may compact the list.
int gEvaluating = 0;
const std::string kNoState;

// A chain of exit-time transitions through empty states must not spin within one frame.
constexpr int kMaxHopsPerFrame = 8;
// Events of a short looping state on a long frame: fire a few passes, skip the rest.
constexpr int kMaxEventPasses = 4;
}  // namespace

void Animator::Describe(Describer& d) {
    d.field("controller", controller);
    d.field("speed", speed);
    d.field("unscaledTime", unscaledTime);
    d.field("keepStateOnDisable", keepStateOnDisable);
    d.method("SetTrigger", &Animator::SetTrigger);
    d.method("ResetTrigger", &Animator::ResetTrigger);
    d.method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
}

void Animator::Awake() { SetController(controller); }

// Notices a controller assigned straight to the public field and resets everything that was
// indexed by the old one.
void Animator::Bind() {
    if (bound_ != controller.get()) SetController(controller);
}

void Animator::SetController(AnimControllerRef c) {
    controller = std::move(c);
    bound_ = controller.get();
    triggers_.assign(controller ? controller->triggers.size() : 0, 0);
    warned_.clear();
    state_ = -1;
    Restart();
}

void Animator::Restart() {
    std::fill(triggers_.begin(), triggers_.end(), 0);
    if (!controller || controller->states.empty()) {
        state_ = -1;
        return;
    }
    Hold(controller->defaultState, 0);
}

// Shows the state at exactly `time` for one frame: the next Evaluate adds no delta. Starting at 0
// fires events from -1 up to 0, so one at 0 is included; starting at 0.3 makes both ends 0.3 and
// fires nothing.
void Animator::Hold(int state, float time) {
    state_ = state;
    time_ = time;
    holdFirstFrame_ = true;
    // Events at the very start of a state belong to it: fire from just before 0.
    heldFrom_ = time > 0 ? time : -1.0f;
}

void Animator::OnEnable() {
    Bind();
    // When the state is kept, its time and any pending triggers carry on as they were.
    if (!keepStateOnDisable || state_ < 0) Restart();
    listIndex_ = gLive.size();
    gLive.push_back(this);
}

void Animator::OnDisable() {
    // The check fails harmlessly after ForgetAll, which has already dropped the slot.
    if (listIndex_ < gLive.size() && gLive[listIndex_] == this) {
        gLive[listIndex_] = nullptr;
        gDirty = true;
    }
    listIndex_ = SIZE_MAX;
}

const AnimState* Animator::State() const {
    // Between a field assignment and the next Bind, state_ still belongs to the old controller and
    // must not index the new one.
    if (bound_ != controller.get()) return nullptr;
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return nullptr;
    return &controller->states[static_cast<size_t>(state_)];
}

float Animator::Rate() const {
    const AnimState* s = State();
    return s ? speed * s->speed : speed;
}

void Animator::SetTrigger(const std::string& name) {
    Bind();
    int i = controller ? controller->FindTrigger(name) : -1;
    if (i < 0) {
        log::Warn("Animator on '{}' has no trigger '{}'", gameObject->name, name);
        return;
    }
    // Stays set until a transition uses it, ResetTrigger clears it or the animator restarts.
    triggers_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    Bind();
    int i = controller ? controller->FindTrigger(name) : -1;
    if (i >= 0) triggers_[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    if (bound_ != controller.get()) return false;
    int i = controller ? controller->FindTrigger(name) : -1;
    return i >= 0 && triggers_[static_cast<size_t>(i)] != 0;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    Bind();
    int i = controller ? controller->FindState(stateName) : -1;
    if (i < 0) {
        log::Warn("Animator on '{}' has no state '{}'", gameObject->name, stateName);
        return;
    }
    // 0.5 in a state of 0.6 seconds starts at 0.3. Pending triggers are kept.
    Hold(i, normalizedTime * controller->states[static_cast<size_t>(i)].length);
}

const std::string& Animator::currentStateName() const {
    const AnimState* s = State();
    return s ? s->name : kNoState;
}

bool Animator::IsInState(std::string_view name) const {
    const AnimState* s = State();
    return s && s->name == name;
}

float Animator::GetCurrentStateLength() const {
    const AnimState* s = State();
    if (!s) return 0;
    // In real seconds: a length of 0.6 at rate 2 gives 0.3. Near rate 0 the plain length is
    // returned instead of dividing.
    float rate = std::fabs(Rate());
    return rate > 1e-6f ? s->length / rate : s->length;
}

float Animator::normalizedTime() const {
    const AnimState* s = State();
    if (!s) return 0;
    // An empty state counts as finished, so a transition with exitTime 1 leaves it at once. A
    // looping state goes on past 1: 2.5 is halfway through its third pass.
    if (s->length <= 0) return 1;
    return time_ / s->length;
}

// Unlike Hold, this keeps no still frame: events from the start up to `time` fire immediately.
void Animator::Enter(int state, float time) {
    state_ = state;
    time_ = time;
    FireEvents(-1.0f, time_);
}

// Covers times after `from` up to and including `to`, so consecutive frames do not fire an event
// twice. Playing backwards fires none.
void Animator::FireEvents(float from, float to) {
    const AnimState* s = State();
    if (!s || s->events.empty() || to <= from) return;
    int state = state_;
    auto fire = [&](const AnimEvent& e) {
        SceneObject* target = gameObject;
        if (!e.path.empty()) {
            Transform* t = transform->Find(e.path);
            target = t ? t->gameObject() : nullptr;
        }
        if (!target) return;
        for (auto& c : target->components())
            if (c->typeInfo == e.type && !c->destroyed()) {
                e.method->call(c.get(), e.arg);
                // Leaves at once, since the call may have changed the component list being walked.
                return;
            }
    };
    if (!s->loop) {
        for (const AnimEvent& e : s->events) {
            if (e.time > from && e.time <= to) fire(e);
            // The call may stop, disable or move this animator; what it did stands.
            if (state_ != state || !isActiveAndEnabled()) return;
        }
        return;
    }
    float len = s->length;
    // With length 0.5, from 0.4 and to 1.2, passes 0 to 2 are checked and an event at 0.1 fires
    // twice, at 0.6 and 1.1. The divisions need a length above 0.
    int first = static_cast<int>(std::floor(std::max(from, 0.0f) / len));
    int last = static_cast<int>(std::floor(to / len));
    // Passes 0 to 9 shrink to the latest four, 6 to 9.
    if (last - first >= kMaxEventPasses) first = last - kMaxEventPasses + 1;
    for (int pass = first; pass <= last; ++pass)
        for (const AnimEvent& e : s->events) {
            float at = pass * len + e.time;
            if (at > from && at <= to) fire(e);
            if (state_ != state || !isActiveAndEnabled()) return;
        }
}

// The first match in the controller's order wins, so that order is the priority. A transition with
// both a trigger and an exit time needs both.
const AnimTransition* Animator::NextTransition() const {
    for (const AnimTransition& t : controller->transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        if (t.trigger >= 0 && !triggers_[static_cast<size_t>(t.trigger)]) continue;
        if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
        return &t;
    }
    return nullptr;
}

void Animator::Evaluate(float dt) {
    Bind();
    if (!controller || state_ < 0) return;
    if (holdFirstFrame_) {
        holdFirstFrame_ = false;
        FireEvents(heldFrom_, time_);
        if (!isActiveAndEnabled()) return;
    } else {
        float before = time_;
        time_ += dt * Rate();
        FireEvents(before, time_);
        if (!isActiveAndEnabled()) return;
    }
    for (int hop = 0; hop < kMaxHopsPerFrame; ++hop) {
        const AnimTransition* t = NextTransition();
        if (!t) break;
        float carry = 0;
        if (t->trigger >= 0) {
            // Cleared before entering, so one trigger pays for one transition and an event in the
            // new state can set it again.
            triggers_[static_cast<size_t>(t->trigger)] = 0;
        } else {
            // Leaving on time: the part of the frame past the exit point plays in the next state.
            const AnimState* from = State();
            float rate = Rate();
            // `over` is in state time and must become real seconds first. Leaving a 0.6 second
            // state at 0.7 with rate 2 is 0.1 over, or 0.05 seconds; a next state at speed 0.5,
            // with animator speed 1, starts at 0.025.
            float over = time_ - t->exitTime * from->length;
            float seconds = std::fabs(rate) > 1e-6f ? over / rate : 0.0f;
            const AnimState& to = controller->states[static_cast<size_t>(t->to)];
            carry = std::max(0.0f, seconds * speed * to.speed);
        }
        Enter(t->to, carry);
        if (!isActiveAndEnabled()) return;
    }
    Apply();
}

void Animator::Apply() {
    const AnimState* s = State();
    if (!s) return;
    float local = time_;
    if (s->loop) {
        // fmod keeps the sign: with length 1, a time of 2.25 gives 0.25, but -0.25 needs the
        // length added to give 0.75.
        local = std::fmod(time_, s->length);
        if (local < 0) local += s->length;
    } else {
        // A finished state keeps writing its last pose while time_ runs on.
        local = std::min(std::max(local, 0.0f), s->length);
    }
    if (warned_.size() < s->tracks.size()) warned_.resize(s->tracks.size(), 0);
    for (size_t i = 0; i < s->tracks.size(); ++i) {
        const AnimTrack& track = s->tracks[i];
        SceneObject* obj = gameObject;
        if (!track.path.empty()) {
            // Looked up every frame: children come and go, and a held pointer could outlive one.
            Transform* t = transform->Find(track.path);
            obj = t ? t->gameObject() : nullptr;
        }
        AnimTarget target = AnimTargets::Resolve(*track.property, obj, track.component);
        if (!target) {
            if (!warned_[i]) {
                warned_[i] = 1;
                log::Warn("Animator on '{}', state '{}': nothing to drive {} at '{}'", gameObject->name, s->name,
                          track.property->name, track.path);
            }
            continue;
        }
        AnimTargets::Set(*track.property, target, track.Sample(local));
    }
}

void Animator::EvaluateAll() {
    ++gEvaluating;
    // Animators enabled during the pass (by an active track or an event) start next frame.
    for (size_t i = 0, n = gLive.size(); i < n; ++i) {
        Animator* a = gLive[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Evaluate(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    --gEvaluating;
    if (gDirty && gEvaluating == 0) {
        gDirty = false;
        size_t w = 0;
        // Closes the gaps without changing the order, and updates each listIndex_ so OnDisable
        // still finds its slot.
        for (size_t r = 0; r < gLive.size(); ++r)
            if (gLive[r]) {
                gLive[r]->listIndex_ = w;
                gLive[w++] = gLive[r];
            }
        gLive.resize(w);
    }
}

// Must not run during EvaluateAll, whose loop relies on the count it started with.
void Animator::ForgetAll() {
    for (Animator* a : gLive)
        if (a) a->listIndex_ = SIZE_MAX;
    gLive.clear();
    gDirty = false;
}

size_t Animator::LiveCount() {
    size_t n = 0;
    for (Animator* a : gLive) n += a ? 1 : 0;
    return n;
}

}  // namespace eng
