#include "engine/time/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
SequenceScheduler* gCurrent = nullptr;

// Sequences run on the game's thread only, like the scheduler itself.
constexpr size_t kFrameGrain = 64;
constexpr size_t kPooledFrameMax = 4096;
constexpr size_t kFrameClasses = kPooledFrameMax / kFrameGrain;
struct FreeFrames {
    std::vector<void*> bySize[kFrameClasses];
    size_t made[kFrameClasses] = {};  // frames of each size made so far, free or in use
};
// Never torn down: a sequence that ends during the program's exit (a static's destructor) still
// hands its frame back here, and the blocks the frames are cut from go with the process.
FreeFrames& Frames() {
    static FreeFrames* frames = new FreeFrames;
    return *frames;
}
// Under AddressSanitizer every frame is its own allocation, so a use after the end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    if (!kPoolFrames || size == 0 || size > kPooledFrameMax) return ::operator new(size);
    size_t cls = (size - 1) / kFrameGrain;
    FreeFrames& frames = Frames();
    auto& list = frames.bySize[cls];
    if (list.empty()) {
        // More of these at once than ever before: half as many more as so far, cut from one
        // block, so a count that creeps up now and then (sounds in flight while cutting) settles
        // within a few such steps instead of allocating at every new high. The list gets room
        // for every frame of its size, so handing one back never grows it.
        const size_t bytes = (cls + 1) * kFrameGrain;
        const size_t more = std::max<size_t>(16, frames.made[cls] / 2);
        list.reserve(frames.made[cls] + more);
        auto* block = static_cast<unsigned char*>(::operator new(bytes* more));
        for (size_t i = 1; i < more; ++i) list.push_back(block + i * bytes);
        frames.made[cls] += more;
        return block;
    }
    void* f = list.back();
    list.pop_back();
    return f;
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!kPoolFrames || size == 0 || size > kPooledFrameMax) {
        ::operator delete(frame);
        return;
    }
    // Never grows the list (it has room for every frame of its size), so it cannot throw; and a
    // frame cut from a block has no allocation of its own to give back.
    Frames().bySize[(size - 1) / kFrameGrain].push_back(frame);
}

// Once this returns the coroutine reaches its final suspend, so a sequence awaiting this one goes
// on as if it had ended normally.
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
    std::unique_ptr<SequenceTask> task;
    if (spare_.empty()) {
        task = std::make_unique<SequenceTask>();
    } else {
        task = std::move(spare_.back());
        spare_.pop_back();
        *task = SequenceTask{};
    }
    // Ids keep rising, so an old handle cannot match a recycled task.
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

// A task stopped from inside its own code is only marked here; Run calls again after it suspends.
// The task stays in tasks_ until Sweep, so loops over the lists keep valid pointers.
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
        if (t->id == h.id && !t->stopped) {
            Kill(t.get());
            return;
        }
}

void SequenceScheduler::StopAll(const Component* owner) {
    // By index, since destroying a frame runs its locals' destructors, and one that starts a
    // sequence would grow tasks_.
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

void SequenceScheduler::Suspend(SequenceTask* t, WaitKind kind, double wakeAt, coro::coroutine_handle<> leaf) {
    t->wait = kind;
    t->wakeAt = wakeAt;
    t->waitFrame = Time::frameCount;
    t->leaf = leaf;
}

void SequenceScheduler::Sweep() {
    if (!dirty_) return;
    // Finished tasks go to the spares, the rest keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        SequenceTask* t = tasks_[i].get();
        if (t->stopped && !t->running && !t->root)
            spare_.push_back(std::move(tasks_[i]));
        else if (kept++ != i)
            tasks_[kept - 1] = std::move(tasks_[i]);
    }
    tasks_.resize(kept);
    dirty_ = false;
}

void SequenceScheduler::ResumeFrameWaits() {
    // Collect first: a wait begun while resuming belongs to a later frame.
    due_.clear();
    for (auto& t : tasks_) {
        if (t->stopped || t->waitFrame >= Time::frameCount) continue;
        switch (t->wait) {
            case WaitKind::NextFrame:
                due_.push_back(t.get());
                break;
            case WaitKind::GameTime:
                if (Time::time >= t->wakeAt) due_.push_back(t.get());
                break;
            case WaitKind::RealTime:
                if (Time::unscaledTime >= t->wakeAt) due_.push_back(t.get());
                break;
            default:
                break;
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

// An awaited sequence shares its parent's task, so a wait deep inside suspends the whole chain.
void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceScheduler::Current()->Suspend(h.promise().task, WaitKind::NextFrame, 0, h);
}
void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceScheduler::Current()->Suspend(h.promise().task, WaitKind::EndOfFrame, 0, h);
}
// Stores an absolute moment: 0.5 seconds asked for at game time 10 wakes in the first frame at or
// past 10.5.
void Seconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceScheduler::Current()->Suspend(h.promise().task, WaitKind::GameTime, Time::time + seconds, h);
}
void RealSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceScheduler::Current()->Suspend(h.promise().task, WaitKind::RealTime, Time::unscaledTime + seconds, h);
}

}  // namespace eng
