// Linear probing with backward-shift deletion: no tombstones, so probe
// chains stay short however many timers come and go. A cell's home is its
// hash masked, so moving cells about never needs the timers themselves.
#include "engine/timing/timer_id_table.h"

namespace eng {

namespace {
constexpr std::size_t kInitialCells = 64;
}

std::uint32_t TimerIdTable::hash(std::uint64_t owner, std::uint64_t key) {
    std::uint64_t z = owner * 0x9E3779B97F4A7C15ull ^ key;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t(z ^ (z >> 31));
}

bool TimerIdTable::erase(std::uint32_t h, std::uint32_t slot) {
    if (cells_.empty()) return false;
    std::size_t hole = h & mask_;
    for (;; hole = (hole + 1) & mask_) {
        if (cells_[hole].slot == kNone) return false;
        if (cells_[hole].slot == slot) break;
    }
    cells_[hole].slot = kNone;
    --size_;
    // Pull later cells of the chain back into the hole when their home
    // allows it, so every lookup still finds them before an empty cell.
    for (std::size_t j = (hole + 1) & mask_; cells_[j].slot != kNone; j = (j + 1) & mask_) {
        std::size_t home = cells_[j].hash & mask_;
        bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (!movable) continue;
        cells_[hole] = cells_[j];
        cells_[j].slot = kNone;
        hole = j;
    }
    return true;
}

void TimerIdTable::place(const Cell& cell) {
    std::size_t i = cell.hash & mask_;
    while (cells_[i].slot != kNone) i = (i + 1) & mask_;
    cells_[i] = cell;
    ++size_;
}

void TimerIdTable::grow() {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(old.empty() ? kInitialCells : old.size() * 2, Cell{});
    mask_ = cells_.size() - 1;
    size_ = 0;
    for (const Cell& c : old)
        if (c.slot != kNone) place(c);
}

void TimerIdTable::clear() {
    cells_.clear();
    size_ = 0;
    mask_ = 0;
}

}  // namespace eng
