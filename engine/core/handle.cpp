// The slot table behind handles. Slots are recycled with a new generation, so
// a handle to a freed slot never resolves to its new occupant.
#include "engine/core/handle.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
};

// Never destroyed: objects that live in other statics (the game's
// singletons) are freed at exit in an order no one controls, and must still
// find their slot then.
SlotTable& table() {
    static SlotTable* t = new SlotTable;
    return *t;
}

}  // namespace

Object::Object() {
    auto& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    slot_ = {index, t.slots[index].generation};
}

Object::~Object() {
    auto& t = table();
    auto& s = t.slots[slot_.index];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(slot_.index);
}

namespace detail {
Object* resolveSlot(SlotRef ref) noexcept {
    auto& t = table();
    if (ref.index == 0 || ref.index >= t.slots.size()) return nullptr;
    const auto& s = t.slots[ref.index];
    return s.generation == ref.generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace eng
