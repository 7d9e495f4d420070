// Timer service: a 4-ary heap of due times with lazy deletion (a replaced or
// cancelled timer gets a new sequence number; stale heap entries are skipped
// and compacted away when they pile up), and a flat table from identity to
// timer slot.
#include "engine/timing/timer_service.h"

#include "engine/core/time.h"

#include <algorithm>

namespace eng {

namespace {
// A timer due now, scheduled from inside a tick, waits this long: enough to
// land in the next tick, so a callback that reschedules itself can't spin.
constexpr double kMinDelaySeconds = 1e-6;
// Heap entries kept beyond the live timers before a clean-up.
constexpr std::size_t kStaleAllowance = 1024;
constexpr std::size_t kArity = 4;
// How far ahead the heap reaches; the far list is scanned once per horizon.
constexpr double kHorizonSeconds = 1.0;
// Due timers popped one by one in a tick before the rest are taken in a batch.
constexpr int kPopsBeforeBatch = 64;
// Heaps smaller than this are always popped; larger ones are sampled at
// this many leaves to see whether a batch pays.
constexpr std::size_t kBatchMinHeap = 256;
constexpr std::size_t kLeafSamples = 8;
constexpr auto kBefore = [](const auto& a, const auto& b) {
    return (a.due < b.due) | ((a.due == b.due) & (std::int32_t(a.seq - b.seq) < 0));
};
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
    std::uint32_t fresh = freeSlots_.empty() ? std::uint32_t(timers_.size()) : freeSlots_.back();
    const std::uint64_t ownerKey = owner.slot().key();
    std::uint32_t slot = byId_.insert(TimerIdTable::hash(ownerKey, key), fresh, isTimer(ownerKey, key));
    if (slot == fresh) {  // a new identity; otherwise the pending action is replaced in place
        if (freeSlots_.empty())
            timers_.emplace_back();
        else
            freeSlots_.pop_back();
        ++live_;
    }
    Timer& t = timers_[slot];
    t.owner = owner.slot();
    t.key = key;
    t.interval = std::max(0.0f, interval);
    t.remaining = times;
    t.action = std::move(action);
    t.live = true;
    double due = base() + t.interval;
    if (ticking_) due = std::max(due, now_ + kMinDelaySeconds);
    push(slot, due);
}

void TimerService::push(std::uint32_t slot, double due) {
    if (heap_.size() + far_.size() > 2 * live_ + kStaleAllowance) compact();
    timers_[slot].seq = ++seq_;
    if (due < horizon_)
        heapPush({due, slot, seq_});
    else
        far_.push_back({due, slot, seq_});
}

void TimerService::advanceHorizon() {
    horizon_ = now_ + kHorizonSeconds;
    std::size_t kept = 0;
    for (const Entry& e : far_) {
        if (stale(e)) continue;
        if (e.due < horizon_)
            heapPush(e);
        else
            far_[kept++] = e;
    }
    far_.resize(kept);
}

void TimerService::heapPush(const Entry& e) {
    heap_.push_back(e);
    std::size_t i = heap_.size() - 1;
    while (i > 0) {
        std::size_t parent = (i - 1) / kArity;
        if (!before(e, heap_[parent])) break;
        heap_[i] = heap_[parent];
        i = parent;
    }
    heap_[i] = e;
}

void TimerService::siftDown(std::size_t i) {
    const std::size_t n = heap_.size();
    const Entry moving = heap_[i];
    for (;;) {
        std::size_t first = kArity * i + 1;
        if (first >= n) break;
        std::size_t best = first;
        std::size_t end = std::min(first + kArity, n);
        for (std::size_t c = first + 1; c < end; ++c) best = before(heap_[c], heap_[best]) ? c : best;
        if (!before(heap_[best], moving)) break;
        heap_[i] = heap_[best];
        i = best;
    }
    heap_[i] = moving;
}

void TimerService::heapPop() {
    heap_.front() = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) siftDown(0);
}

void TimerService::compact() {
    std::erase_if(far_, [this](const Entry& e) { return stale(e); });
    std::erase_if(heap_, [this](const Entry& e) { return stale(e); });
    for (std::size_t i = heap_.size() / kArity + 1; i-- > 0;)
        if (i < heap_.size()) siftDown(i);
}

void TimerService::release(std::uint32_t slot) {
    Timer& t = timers_[slot];
    if (!t.live) return;
    byId_.erase(TimerIdTable::hash(t.owner.key(), t.key), slot);
    t.live = false;
    t.action = nullptr;
    freeSlots_.push_back(slot);
    --live_;
}

bool TimerService::cancel(const Object& owner, std::string_view key) { return cancel(owner, keyOf(key)); }

bool TimerService::cancel(const Object& owner, std::uint64_t key) {
    const std::uint64_t ownerKey = owner.slot().key();
    std::uint32_t slot = byId_.find(TimerIdTable::hash(ownerKey, key), isTimer(ownerKey, key));
    if (slot == TimerIdTable::kNone) return false;
    release(slot);
    return true;
}

void TimerService::cancelAll(const Object& owner) {
    const auto ownerKey = owner.slot().key();
    for (std::uint32_t i = 0; i < timers_.size(); ++i)
        if (timers_[i].live && timers_[i].owner.key() == ownerKey) release(i);
}

bool TimerService::isPending(const Object& owner, std::string_view key) const { return isPending(owner, keyOf(key)); }

bool TimerService::isPending(const Object& owner, std::uint64_t key) const {
    const std::uint64_t ownerKey = owner.slot().key();
    return byId_.find(TimerIdTable::hash(ownerKey, key), isTimer(ownerKey, key)) != TimerIdTable::kNone;
}

void TimerService::takeDueBatch(double limit) {
    batch_.clear();
    std::size_t kept = 0;
    for (const Entry& e : heap_) {
        if (e.due <= limit)
            batch_.push_back(e);
        else
            heap_[kept++] = e;
    }
    heap_.resize(kept);
    for (std::size_t i = heap_.size() / kArity + 1; i-- > 0;)
        if (i < heap_.size()) siftDown(i);
    // Timers scheduled together usually come out in order already.
    if (!std::is_sorted(batch_.begin(), batch_.end(), kBefore)) std::sort(batch_.begin(), batch_.end(), kBefore);
}

bool TimerService::manyDue(double limit) const {
    const std::size_t n = heap_.size();
    if (n < kBatchMinHeap) return false;
    const std::size_t firstLeaf = (n - 2) / kArity + 1;
    const std::size_t step = std::max<std::size_t>(1, (n - firstLeaf) / kLeafSamples);
    for (std::size_t i = firstLeaf; i < n; i += step)
        if (heap_[i].due <= limit) return true;
    return false;
}

void TimerService::tick(float scaledDt) {
    if (scaledDt <= 0 || ticking_) return;
    now_ = clock_ ? clock_->time : now_ + scaledDt;
    ticking_ = true;
    if (now_ + kDueSlackSeconds >= horizon_) advanceHorizon();
    const double limit = now_ + kDueSlackSeconds;
    batch_.clear();
    if (manyDue(limit)) takeDueBatch(limit);
    std::size_t next = 0;  // in batch_
    int popped = 0;
    // Due entries in order of (due, seq), merging the batch with entries
    // that repeating timers push back into the heap as they catch up.
    for (;;) {
        bool heapDue = !heap_.empty() && heap_.front().due <= limit;
        if (heapDue && next == batch_.size() && ++popped > kPopsBeforeBatch) {
            takeDueBatch(limit);
            next = 0;
            continue;
        }
        Entry e;
        if (heapDue && (next == batch_.size() || before(heap_.front(), batch_[next]))) {
            e = heap_.front();
            heapPop();
        } else if (next < batch_.size()) {
            e = batch_[next++];
        } else {
            break;
        }
        fire(e);
    }
    batch_.clear();
    ticking_ = false;
}

void TimerService::fire(const Entry& e) {
    if (stale(e)) return;  // replaced or cancelled
    Timer& t = timers_[e.slot];
    if (!detail::resolveSlot(t.owner)) {  // owner destroyed
        release(e.slot);
        return;
    }
    bool last = t.remaining == 1;
    if (t.remaining > 0) --t.remaining;
    // The action leaves the table while it runs: it may replace or cancel
    // this very timer, or schedule others (which can move the table).
    Action action = std::move(t.action);
    if (last) {
        release(e.slot);
    } else {
        // A zero interval repeats once per tick, never in a tight loop.
        push(e.slot, t.interval > 0 ? e.due + t.interval : now_ + kMinDelaySeconds);
    }
    const std::uint32_t seq = timers_[e.slot].seq;
    if (action) action();
    // Still the same pending timer: it keeps its action for next time.
    if (last || e.slot >= timers_.size()) return;
    Timer& after = timers_[e.slot];
    if (after.live && after.seq == seq) after.action = std::move(action);
}

void TimerService::clear() {
    heap_.clear();
    far_.clear();
    batch_.clear();
    horizon_ = now_;
    if (ticking_) {
        // From inside a callback: the slots stay, every timer ends.
        for (std::uint32_t i = 0; i < timers_.size(); ++i) release(i);
        return;
    }
    timers_.clear();
    freeSlots_.clear();
    byId_.clear();
    live_ = 0;
}

}  // namespace eng
