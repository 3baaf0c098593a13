#include "engine/time/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
SequenceScheduler* gCurrent = nullptr;
}

void Sequence::promise_type::unhandled_exception() {
    // Game code does not throw; if something below it does, end this sequence, keep the game.
    log::Error("a sequence ended with an exception");
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

SequenceScheduler::SequenceScheduler() { gCurrent = this; }

SequenceScheduler::~SequenceScheduler() {
    StopEverything();
    Sweep();
    if (gCurrent == this) gCurrent = nullptr;
}

SequenceScheduler* SequenceScheduler::Current() { return gCurrent; }

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence seq) {
    if (!seq) return {};
    auto task = std::make_unique<SequenceTask>();
    task->id = nextId_++;
    task->owner = owner;
    task->root = seq.Release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    SequenceTask* t = task.get();
    tasks_.push_back(std::move(task));
    SequenceHandle h{t->id};
    Run(t);
    return h;
}

void SequenceScheduler::Run(SequenceTask* t) {
    t->wait = WaitKind::None;
    t->running = true;
    t->leaf.resume();
    t->running = false;
    if (t->stopped || t->root.done()) Kill(t);
}

void SequenceScheduler::Kill(SequenceTask* t) {
    t->stopped = true;
    t->wait = WaitKind::None;
    if (t->running) return;  // destroyed once it suspends
    if (t->root) {
        auto root = t->root;
        t->root = {};
        root.destroy();  // also destroys the awaited inner sequences it holds
    }
    dirty_ = true;
}

void SequenceScheduler::Stop(SequenceHandle h) {
    if (!h.valid()) return;
    for (auto& t : tasks_)
        if (t->id == h.id && !t->stopped) { Kill(t.get()); return; }
}

void SequenceScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->owner == owner && !tasks_[i]->stopped) Kill(tasks_[i].get());
}

void SequenceScheduler::StopEverything() {
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (!tasks_[i]->stopped) Kill(tasks_[i].get());
}

bool SequenceScheduler::IsRunning(SequenceHandle h) const {
    for (auto& t : tasks_)
        if (t->id == h.id) return !t->stopped;
    return false;
}

size_t SequenceScheduler::Count() const {
    size_t n = 0;
    for (auto& t : tasks_) n += t->stopped ? 0 : 1;
    return n;
}

void SequenceScheduler::Suspend(SequenceTask* t, WaitKind kind, double wakeAt, std::coroutine_handle<> leaf) {
    t->wait = kind;
    t->wakeAt = wakeAt;
    t->waitFrame = Time::frameCount;
    t->leaf = leaf;
}

void SequenceScheduler::Sweep() {
    if (!dirty_) return;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<SequenceTask>& t) { return t->stopped && !t->running && !t->root; }),
                 tasks_.end());
    dirty_ = false;
}

void SequenceScheduler::ResumeFrameWaits() {
    // Collect first: a wait begun while resuming belongs to a later frame.
    due_.clear();
    for (auto& t : tasks_) {
        if (t->stopped || t->waitFrame >= Time::frameCount) continue;
        switch (t->wait) {
            case WaitKind::NextFrame: due_.push_back(t.get()); break;
            case WaitKind::GameTime: if (Time::time >= t->wakeAt) due_.push_back(t.get()); break;
            case WaitKind::RealTime: if (Time::unscaledTime >= t->wakeAt) due_.push_back(t.get()); break;
            default: break;
        }
    }
    for (SequenceTask* t : due_)
        if (!t->stopped) Run(t);
    Sweep();
}

void SequenceScheduler::ResumeEndOfFrame() {
    due_.clear();
    for (auto& t : tasks_)
        if (!t->stopped && t->wait == WaitKind::EndOfFrame) due_.push_back(t.get());
    for (SequenceTask* t : due_)
        if (!t->stopped) Run(t);
    Sweep();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceScheduler::Current()->Suspend(h.promise().task, WaitKind::NextFrame, 0, h);
}
void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceScheduler::Current()->Suspend(h.promise().task, WaitKind::EndOfFrame, 0, h);
}
void Seconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceScheduler::Current()->Suspend(h.promise().task, WaitKind::GameTime, Time::time + seconds, h);
}
void RealSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceScheduler::Current()->Suspend(h.promise().task, WaitKind::RealTime, Time::unscaledTime + seconds, h);
}

}  // namespace eng
