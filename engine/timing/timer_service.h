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

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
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
    struct Entry {
        double due = 0;
        std::uint64_t seq = 0;  // ties fire in scheduling order
        std::uint32_t slot = 0;
        std::uint32_t version = 0;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct Timer {
        SlotRef owner;
        std::uint64_t key = 0;
        float interval = 0;
        int remaining = 0;
        Action action;
        std::uint32_t version = 0;
        bool live = false;
    };
    struct IdHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const noexcept {
            return std::size_t(p.first * 0x9E3779B97F4A7C15ull ^ (p.second + 0x632BE59BD9B4E019ull + (p.first << 6)));
        }
    };
    using Id = std::pair<std::uint64_t, std::uint64_t>;  // owner slot key, action key

    void push(std::uint32_t slot);
    void release(std::uint32_t slot);
    // Drops heap entries left behind by replaced or cancelled timers once
    // they outnumber the live ones.
    void compact();
    double base() const { return clock_ ? clock_->time : now_; }

    const Time* clock_ = nullptr;
    bool ticking_ = false;
    double now_ = 0;
    std::uint64_t seq_ = 0;
    std::uint64_t nextUnique_ = 1;
    std::size_t live_ = 0;
    std::vector<Entry> heap_;
    std::vector<Timer> timers_;
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<Id, std::uint32_t, IdHash> byId_;
};

}  // namespace eng
