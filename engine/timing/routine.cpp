// The routine scheduler. Routines are resumed in the order they were started;
// routines started or stopped while others run take effect safely.
#include "engine/timing/routine.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

namespace {
// Set while a routine runs, so that its waits know the current clocks.
double gScaledNow = 0, gUnscaledNow = 0;
// WaitAwaiter receives only the coroutine handle, not the scheduler, so resume publishes the
// clocks here just before it hands over control.
std::uint64_t gFrameNow = 0;
}  // namespace

// Rethrowing is how the active exception's message is reached. Since nothing escapes, the
// coroutine goes on to its final suspend point, and resume then sees it as done.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        logError("routine: stopped by an error: {}", e.what());
    } catch (...) {
        logError("routine: stopped by an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// NextFrame and EndOfFrame leave `until` as it was, since ready never reads it for them.
void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = gFrameNow;
    if (kind == WaitKind::Seconds)
        p.until = gScaledNow + amount;
    else if (kind == WaitKind::UnscaledSeconds)
        p.until = gUnscaledNow + amount;
}

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineId RoutineScheduler::start(const Object& owner, Routine routine) {
    auto h = routine.release();
    // An empty routine yields id 0, which tests false; real ids count up from 1.
    if (!h) return {};
    RoutineId id{next_++};
    // The entry goes in before the first resume, so a stopAll made by the routine itself already
    // finds it.
    entries_.push_back({id, owner.slot(), h, false});
    // A start nested inside a running routine keeps the times already in use.
    if (clock_ && depth_ == 0) {
        scaledNow_ = clock_->time;
        unscaledNow_ = clock_->unscaledTime;
    }
    resume(h);
    return id;
}

void RoutineScheduler::resume(Routine::Handle h) {
    gScaledNow = scaledNow_;
    gUnscaledNow = unscaledNow_;
    gFrameNow = frameNow();
    // While depth_ is above zero, stop and stopAll only mark entries: a coroutine's frame must not
    // be destroyed while it is executing.
    ++depth_;
    h.resume();
    --depth_;
    if (!h.done()) return;
    // The vector may have grown while the routine ran: find the entry again.
    for (auto& x : entries_)
        if (x.h == h) x.done = true;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.done = true;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAll(const Object& owner) {
    for (auto& e : entries_)
        if (e.owner == owner.slot()) e.done = true;
    if (depth_ == 0) sweep();
}

bool RoutineScheduler::running(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return !e.done;
    return false;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += e.done ? 0 : 1;
    return n;
}

bool RoutineScheduler::ready(const Routine::promise_type& p) const {
    if (p.wait == WaitKind::EndOfFrame) return false;
    // A zero-second wait begun in frame 7 is already due by time, but is held back until frame 8.
    if (p.wait != WaitKind::None && p.frame >= frameNow()) return false;  // never in the frame it began
    switch (p.wait) {
        case WaitKind::Seconds:
            return scaledNow_ + kDueSlackSeconds >= p.until;
        case WaitKind::UnscaledSeconds:
            return unscaledNow_ + kDueSlackSeconds >= p.until;
        default:
            return true;
    }
}

void RoutineScheduler::tick(double scaledTime, double unscaledTime) {
    ++ticks_;
    scaledNow_ = scaledTime;
    unscaledNow_ = unscaledTime;
    std::size_t n = entries_.size();  // routines started now wait for the next tick
    for (std::size_t i = 0; i < n; ++i) {
        // Entries are reached by index, because a resumed routine may start another and reallocate
        // the vector.
        if (entries_[i].done) continue;
        if (!detail::resolveSlot(entries_[i].owner)) {
            entries_[i].done = true;
            continue;
        }
        auto& p = entries_[i].h.promise();
        if (!ready(p)) continue;
        // Cleared before resuming, since the routine's next co_await writes its own wait here.
        p.wait = WaitKind::None;
        resume(entries_[i].h);
    }
    if (depth_ == 0) sweep();
}

// Frame numbers are not compared here, so a wait begun in this frame's tick can end in the same
// frame. A routine that waits for the end of frame again during the loop stays until the next
// call.
void RoutineScheduler::endOfFrame() {
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].done || entries_[i].h.promise().wait != WaitKind::EndOfFrame) continue;
        if (!detail::resolveSlot(entries_[i].owner)) {
            entries_[i].done = true;
            continue;
        }
        entries_[i].h.promise().wait = WaitKind::None;
        resume(entries_[i].h);
    }
    if (depth_ == 0) sweep();
}

// Survivors keep their relative order, which preserves the order of resumption.
void RoutineScheduler::sweep() {
    std::erase_if(entries_, [](Entry& e) {
        if (!e.done) return false;
        e.h.destroy();
        return true;
    });
}

void RoutineScheduler::clear() {
    // Moved out first: a frame's locals may stop routines as they go.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) e.h.destroy();
}

}  // namespace eng
