#pragma once
// Sequences: routines spread over frames, written as C++20 coroutines.
//
//   Sequence Fade() {
//       co_await Seconds(0.5f);      // game time: stands still while the time scale is 0
//       co_await NextFrame();
//       co_await OtherSequence();    // runs the other to its end first
//   }
//
// A sequence belongs to the component that started it. The scheduler resumes next-frame and
// timed waits after Update and before LateUpdate, and end-of-frame waits after drawing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/time/Coroutine.h"

namespace eng {

class Component;
struct SequenceTask;

struct SequenceHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Sequence {
public:
    struct promise_type {
        SequenceTask* task = nullptr;
        coro::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a free list kept by size, so a piece or an effect starting its
        // routine every cut allocates nothing once the first few have run.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a sequence runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h_.promise().task = parent.promise().task;
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() noexcept {}

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime };

struct SequenceTask {
    uint64_t id = 0;
    Component* owner = nullptr;
    Sequence::Handle root;
    coro::coroutine_handle<> leaf;  // the innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int64_t waitFrame = 0;  // frame in which the wait began
    bool running = false;
    bool stopped = false;
};

class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(Component* owner, Sequence seq);
    void Stop(SequenceHandle h);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(SequenceHandle h) const;
    size_t Count() const;

    // Frame step 4: sequences waiting for the next frame or for elapsed game or real time.
    void ResumeFrameWaits();
    // Frame step 8.
    void ResumeEndOfFrame();

    // Used by the awaitables.
    void Suspend(SequenceTask* t, WaitKind kind, double wakeAt, coro::coroutine_handle<> leaf);
    static SequenceScheduler* Current();

private:
    void Run(SequenceTask* t);
    void Kill(SequenceTask* t);
    void Sweep();

    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    std::vector<std::unique_ptr<SequenceTask>> spare_;  // finished tasks, handed out again by Start
    std::vector<SequenceTask*> due_;
    uint64_t nextId_ = 1;
    bool dirty_ = false;
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Waits this many seconds of game time (at least one frame).
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Waits this many seconds of real time, whatever the time scale (at least one frame).
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace eng
