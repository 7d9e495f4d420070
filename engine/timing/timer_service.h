// Actions after an interval of scaled game time, once, N times or for ever.
// An action's identity is its owner plus a key: scheduling it again replaces
// the pending one. Timers die with their owner's destruction (not with its
// deactivation). Cancelling or scheduling from inside a callback is safe.
//
// Intervals count from the frame's time: an action scheduled during a
// frame's updates with an interval of one second runs in the first frame
// whose scaled time is at least one second later. An action scheduled from
// inside another action's callback never runs in that same tick.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/time.h"
#include "engine/timing/timer_id_table.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace eng {

class TimerService {
public:
    using Action = std::function<void()>;
    static constexpr int kForever = -1;

    // With the engine's clock, intervals count from the current frame's
    // time; without one (a service on its own), from the last tick.
    explicit TimerService(const Time* clock = nullptr) : clock_(clock) {}

    // Runs `action` after `interval` seconds, then again every `interval`
    // seconds until it has run `times` times (kForever: until cancelled).
    void schedule(const Object& owner, std::string_view key, float interval, Action action, int times = 1);
    void schedule(const Object& owner, std::uint64_t key, float interval, Action action, int times = 1);
    // A fresh key per call, for actions that may wait side by side.
    std::uint64_t uniqueKey() { return nextUnique_++ | (std::uint64_t(1) << 63); }

    bool cancel(const Object& owner, std::string_view key);
    bool cancel(const Object& owner, std::uint64_t key);
    void cancelAll(const Object& owner);
    bool isPending(const Object& owner, std::string_view key) const;
    bool isPending(const Object& owner, std::uint64_t key) const;
    std::size_t pendingCount() const { return live_; }

    // Advances scaled time; due actions run in order of their due time.
    void tick(float scaledDt);
    double now() const { return now_; }
    void clear();

    static std::uint64_t keyOf(std::string_view key);

private:
    // A heap entry. A replaced or cancelled timer leaves its entry behind;
    // an entry counts only while its timer is live and carries its sequence.
    struct Entry {
        double due = 0;
        std::uint32_t slot = 0;
        std::uint32_t seq = 0;  // ties fire in scheduling order
    };
    struct Timer {
        SlotRef owner;
        std::uint64_t key = 0;
        float interval = 0;
        int remaining = 0;
        std::uint32_t seq = 0;  // of its current heap entry
        bool live = false;
        Action action;
    };

    static bool before(const Entry& a, const Entry& b) {
        // Bitwise, not short-circuit: the heap's comparisons are too random to
        // predict, so no branches. Sequences compare across their wrap-around.
        return (a.due < b.due) | ((a.due == b.due) & (std::int32_t(a.seq - b.seq) < 0));
    }
    // Confirms a slot found by hash: its timer has this identity.
    auto isTimer(std::uint64_t ownerKey, std::uint64_t key) const {
        return [this, ownerKey, key](std::uint32_t slot) {
            return timers_[slot].owner.key() == ownerKey && timers_[slot].key == key;
        };
    }
    bool stale(const Entry& e) const { return !timers_[e.slot].live || timers_[e.slot].seq != e.seq; }
    void push(std::uint32_t slot, double due);
    void heapPush(const Entry& e);
    void heapPop();
    void advanceHorizon();
    // Moves every due entry out of the heap into batch_, sorted, and
    // rebuilds the heap from the rest: cheaper than popping when many are due.
    void takeDueBatch(double limit);
    // Guesses from a few leaves of the heap whether most of it is due.
    bool manyDue(double limit) const;
    void fire(const Entry& e);
    void siftDown(std::size_t i);
    void release(std::uint32_t slot);
    // Drops heap entries left behind by replaced or cancelled timers once
    // they outnumber the live ones.
    void compact();
    double base() const { return clock_ ? clock_->time : now_; }

    const Time* clock_ = nullptr;
    bool ticking_ = false;
    double now_ = 0;
    std::uint32_t seq_ = 0;
    std::uint64_t nextUnique_ = 1;
    std::size_t live_ = 0;
    // Timers due before the horizon wait in a 4-ary min-heap on (due, seq);
    // later ones wait unsorted until the horizon reaches them, so the heap
    // the frame pops from stays small however many timers wait far ahead.
    std::vector<Entry> heap_;
    std::vector<Entry> far_;
    std::vector<Entry> batch_;  // due this tick, taken out of the heap in one go
    double horizon_ = 0;
    std::vector<Timer> timers_;
    std::vector<std::uint32_t> freeSlots_;
    TimerIdTable byId_;
};

}  // namespace eng
