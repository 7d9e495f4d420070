// The routine scheduler. Routines are resumed in the order they were started;
// routines started or stopped while others run take effect safely.
#include "engine/timing/routine.h"

#include "engine/core/log.h"

namespace eng {

namespace {
// Set while a routine runs, so that its waits know the current clocks.
double gScaledNow = 0, gUnscaledNow = 0;
}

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

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    if (kind == WaitKind::Seconds) p.until = gScaledNow + amount;
    else if (kind == WaitKind::UnscaledSeconds) p.until = gUnscaledNow + amount;
}

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineId RoutineScheduler::start(const Object& owner, Routine routine) {
    auto h = routine.release();
    if (!h) return {};
    RoutineId id{next_++};
    entries_.push_back({id, owner.slot(), h, false});
    resume(entries_.back());
    return id;
}

void RoutineScheduler::resume(Entry& e) {
    gScaledNow = scaledNow_;
    gUnscaledNow = unscaledNow_;
    auto h = e.h;
    ++depth_;
    h.resume();
    --depth_;
    // The vector may have grown while the routine ran: find the entry again.
    for (auto& x : entries_)
        if (x.h == h && h.done()) x.done = true;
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

void RoutineScheduler::tick(double scaledTime, double unscaledTime) {
    scaledNow_ = scaledTime;
    unscaledNow_ = unscaledTime;
    std::size_t n = entries_.size();  // routines started now wait for the next tick
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].done) continue;
        if (!detail::resolveSlot(entries_[i].owner)) {
            entries_[i].done = true;
            continue;
        }
        auto& p = entries_[i].h.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Seconds: ready = scaledNow_ + 1e-9 >= p.until; break;
            case WaitKind::UnscaledSeconds: ready = unscaledNow_ + 1e-9 >= p.until; break;
            case WaitKind::EndOfFrame: ready = false; break;
        }
        if (ready) {
            p.wait = WaitKind::None;
            Entry copy = entries_[i];
            resume(copy);
        }
    }
    sweep();
}

void RoutineScheduler::endOfFrame() {
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].done || entries_[i].h.promise().wait != WaitKind::EndOfFrame) continue;
        if (!detail::resolveSlot(entries_[i].owner)) {
            entries_[i].done = true;
            continue;
        }
        entries_[i].h.promise().wait = WaitKind::None;
        Entry copy = entries_[i];
        resume(copy);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    std::erase_if(entries_, [](Entry& e) {
        if (!e.done) return false;
        e.h.destroy();
        return true;
    });
}

void RoutineScheduler::clear() {
    for (auto& e : entries_) e.h.destroy();
    entries_.clear();
}

}  // namespace eng
