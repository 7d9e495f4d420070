// Handles: references to objects and components that read as none once what
// they point at is gone. Every object and component owns one slot in a table;
// a handle is the slot's index plus the generation it was issued for.
#pragma once

#include <cstdint>
#include <functional>

namespace eng {

struct SlotRef {
    std::uint32_t index = 0;  // 0 is never issued: a default handle is none
    std::uint32_t generation = 0;
    bool operator==(const SlotRef&) const = default;
    std::uint64_t key() const { return (std::uint64_t(generation) << 32) | index; }
};

// Base of everything a handle can point at.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    SlotRef slot() const { return slot_; }

protected:
    Object();

private:
    SlotRef slot_;
};

namespace detail {
Object* resolveSlot(SlotRef ref) noexcept;
}

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ref_(p ? static_cast<const Object*>(p)->slot() : SlotRef{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const noexcept { return static_cast<T*>(detail::resolveSlot(ref_)); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    bool operator==(const Handle& o) const noexcept { return ref_ == o.ref_ || (!get() && !o.get()); }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }
    void reset() { ref_ = {}; }
    SlotRef ref() const { return ref_; }

private:
    SlotRef ref_;
};

}  // namespace eng

template <class T>
struct std::hash<eng::Handle<T>> {
    std::size_t operator()(const eng::Handle<T>& h) const noexcept { return std::hash<std::uint64_t>{}(h.ref().key()); }
};
