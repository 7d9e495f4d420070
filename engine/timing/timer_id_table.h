// The timer service's map from an action's identity (owner, key) to its
// timer slot: open addressing with linear probing in one flat array of
// 8-byte cells (32 bits of hash and the slot), so that scheduling, replacing
// and firing cost a probe or two in a small table and never allocate once it
// has grown. The caller confirms a candidate slot (its timer knows its own
// owner and key), so the table never stores them twice.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class TimerIdTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    static std::uint32_t hash(std::uint64_t owner, std::uint64_t key);

    // The slot whose identity `is(slot)` confirms, or kNone.
    template <class Is>
    std::uint32_t find(std::uint32_t h, Is is) const {
        if (cells_.empty()) return kNone;
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Cell& c = cells_[i];
            if (c.slot == kNone) return kNone;
            if (c.hash == h && is(c.slot)) return c.slot;
        }
    }
    // Stores `slot` for a new identity; returns the slot already stored for
    // an existing one (and stores nothing).
    template <class Is>
    std::uint32_t insert(std::uint32_t h, std::uint32_t slot, Is is) {
        if ((size_ + 1) * kLoadDenominator > cells_.size() * kLoadNumerator) grow();
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            Cell& c = cells_[i];
            if (c.slot == kNone) {
                c = {h, slot};
                ++size_;
                return slot;
            }
            if (c.hash == h && is(c.slot)) return c.slot;
        }
    }
    // Removes the cell holding exactly `slot`.
    bool erase(std::uint32_t h, std::uint32_t slot);
    std::size_t size() const { return size_; }
    void clear();

private:
    // At most half full keeps probe chains short.
    static constexpr std::size_t kLoadNumerator = 1;
    static constexpr std::size_t kLoadDenominator = 2;

    struct Cell {
        std::uint32_t hash = 0;
        std::uint32_t slot = kNone;
    };
    void grow();
    void place(const Cell& cell);

    std::vector<Cell> cells_;
    std::size_t size_ = 0;
    std::size_t mask_ = 0;
};

}  // namespace eng
