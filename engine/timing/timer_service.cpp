// Timer service: a binary heap of due times with lazy deletion (a replaced or
// cancelled timer bumps its version; stale heap entries are skipped), and a
// hash map from identity to timer slot.
#include "engine/timing/timer_service.h"

#include <algorithm>

namespace eng {

namespace {
// A timer due now, scheduled from inside a tick, waits this long: enough to
// land in the next tick, so a callback that reschedules itself can't spin.
constexpr double kMinDelaySeconds = 1e-6;
// Due times this close count as reached (float frame times add up unevenly).
constexpr double kDueSlackSeconds = 1e-9;
// Heap entries kept beyond the live timers before a clean-up.
constexpr std::size_t kStaleAllowance = 1024;
}  // namespace

std::uint64_t TimerService::keyOf(std::string_view key) {
    // FNV-1a, 64 bit; the top bit is left clear for unique keys.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return h & ~(std::uint64_t(1) << 63);
}

void TimerService::schedule(const Object& owner, std::string_view key, float interval, Action action, int times) {
    schedule(owner, keyOf(key), interval, std::move(action), times);
}

void TimerService::schedule(const Object& owner, std::uint64_t key, float interval, Action action, int times) {
    if (times == 0) return;
    Id id{owner.slot().key(), key};
    std::uint32_t slot;
    auto it = byId_.find(id);
    if (it != byId_.end()) {
        slot = it->second;  // replace the pending action in place
    } else {
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = std::uint32_t(timers_.size());
            timers_.emplace_back();
        }
        byId_.emplace(id, slot);
        ++live_;
    }
    Timer& t = timers_[slot];
    t.owner = owner.slot();
    t.key = key;
    t.interval = std::max(0.0f, interval);
    t.remaining = times;
    t.action = std::move(action);
    ++t.version;
    t.live = true;
    push(slot);
}

void TimerService::push(std::uint32_t slot) {
    const Timer& t = timers_[slot];
    double due = base() + t.interval;
    if (ticking_) due = std::max(due, now_ + kMinDelaySeconds);
    if (heap_.size() > 2 * live_ + kStaleAllowance) compact();
    heap_.push_back({due, seq_++, slot, t.version});
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
}

void TimerService::compact() {
    std::erase_if(heap_, [this](const Entry& e) {
        const Timer& t = timers_[e.slot];
        return !t.live || t.version != e.version;
    });
    std::make_heap(heap_.begin(), heap_.end(), std::greater<>{});
}

void TimerService::release(std::uint32_t slot) {
    Timer& t = timers_[slot];
    if (!t.live) return;
    byId_.erase({t.owner.key(), t.key});
    t.live = false;
    ++t.version;
    t.action = nullptr;
    freeSlots_.push_back(slot);
    --live_;
}

bool TimerService::cancel(const Object& owner, std::string_view key) { return cancel(owner, keyOf(key)); }

bool TimerService::cancel(const Object& owner, std::uint64_t key) {
    auto it = byId_.find({owner.slot().key(), key});
    if (it == byId_.end()) return false;
    release(it->second);
    return true;
}

void TimerService::cancelAll(const Object& owner) {
    const auto ownerKey = owner.slot().key();
    for (std::uint32_t i = 0; i < timers_.size(); ++i)
        if (timers_[i].live && timers_[i].owner.key() == ownerKey) release(i);
}

bool TimerService::isPending(const Object& owner, std::string_view key) const {
    return isPending(owner, keyOf(key));
}

bool TimerService::isPending(const Object& owner, std::uint64_t key) const {
    return byId_.count({owner.slot().key(), key}) > 0;
}

void TimerService::tick(float scaledDt) {
    if (scaledDt <= 0 || ticking_) return;
    now_ = clock_ ? clock_->time : now_ + scaledDt;
    ticking_ = true;
    while (!heap_.empty() && heap_.front().due <= now_ + kDueSlackSeconds) {
        Entry e = heap_.front();
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
        heap_.pop_back();
        Timer& t = timers_[e.slot];
        if (!t.live || t.version != e.version) continue;  // replaced or cancelled
        if (!detail::resolveSlot(t.owner)) {             // owner destroyed
            release(e.slot);
            continue;
        }
        bool last = t.remaining == 1;
        if (t.remaining > 0) --t.remaining;
        // The action leaves the table while it runs: it may replace or cancel
        // this very timer, or schedule others (which can move the table).
        Action action = std::move(t.action);
        const std::uint32_t version = t.version;
        if (last) {
            release(e.slot);
        } else {
            // A zero interval repeats once per tick, never in a tight loop.
            double next = t.interval > 0 ? e.due + t.interval : now_ + kMinDelaySeconds;
            heap_.push_back({next, seq_++, e.slot, version});
            std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
        }
        if (action) action();
        // Still the same pending timer: it keeps its action for next time.
        if (!last && timers_[e.slot].live && timers_[e.slot].version == version) timers_[e.slot].action = std::move(action);
    }
    ticking_ = false;
}

void TimerService::clear() {
    heap_.clear();
    timers_.clear();
    ticking_ = false;
    freeSlots_.clear();
    byId_.clear();
    live_ = 0;
}

}  // namespace eng
