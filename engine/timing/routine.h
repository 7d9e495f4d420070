// Timed routines: C++20 coroutines owned by a component. A routine waits for
// scaled seconds, unscaled seconds, the next frame or the end of the frame:
//
//   eng::Routine Foo::blink() {
//       co_await eng::waitSeconds(1.0f);
//       co_await eng::nextFrame();
//   }
//   startRoutine(blink());
//
// A routine ends with its component, and can be stopped one by one or all.
// Every wait lasts at least until the next frame (a wait of 0 seconds is a
// frame), and seconds count from the frame in which the wait began.
// Deactivating the component's object does not pause its routines; freeing
// the component ends them (their frames are destroyed, never resumed).
#pragma once

#include "engine/core/compat.h"
#include "engine/core/handle.h"
#include "engine/core/time.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace eng {

struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::uint64_t frame = 0;  // the frame the wait began in
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

struct WaitAwaiter {
    WaitKind kind;
    float amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(float s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter waitUnscaledSeconds(float s) { return {WaitKind::UnscaledSeconds, s}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

class RoutineScheduler {
public:
    // With the engine's clock, waits begun outside a tick (in updates, in
    // start) count from the current frame; without one, from the last tick.
    explicit RoutineScheduler(const Time* clock = nullptr) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts at once: the routine runs until its first wait.
    RoutineId start(const Object& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Object& owner);
    bool running(RoutineId id) const;
    std::size_t count() const;

    // Called by the frame: resumes routines whose wait is over.
    void tick(double scaledTime, double unscaledTime);
    void endOfFrame();
    void clear();

private:
    struct Entry {
        RoutineId id;
        SlotRef owner;
        Routine::Handle h;
        bool done = false;
    };
    void resume(Routine::Handle h);
    bool ready(const Routine::promise_type& p) const;
    void sweep();
    std::uint64_t frameNow() const { return clock_ ? clock_->frameCount : ticks_; }

    const Time* clock_ = nullptr;
    std::uint64_t ticks_ = 0;

    std::vector<Entry> entries_;
    std::uint64_t next_ = 1;
    double scaledNow_ = 0, unscaledNow_ = 0;
    int depth_ = 0;
};

}  // namespace eng
