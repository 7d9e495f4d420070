// A move-only function object with its own inline storage, so that what a
// tween calls every frame sits in the tween itself: no allocation while
// ticking, and one indirect call. Callables too big for the buffer (rare:
// shorthands capture a pointer or two) go to the heap once, when made.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature, std::size_t Capacity = 32>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SmallFunction> && std::is_invocable_r_v<R, F&, Args...>)
        SmallFunction(F&& f) {  // NOLINT: implicit like std::function
        using Fn = std::decay_t<F>;
        if constexpr (fitsInline<Fn>()) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            ops_ = &inlineOps<Fn>;
        } else {
            *reinterpret_cast<Fn**>(buffer_) = new Fn(std::forward<F>(f));
            ops_ = &heapOps<Fn>;
        }
    }

    SmallFunction(SmallFunction&& o) noexcept : ops_(o.ops_) {
        if (ops_) ops_->move(o.buffer_, buffer_);
        o.ops_ = nullptr;
    }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            reset();
            ops_ = o.ops_;
            if (ops_) ops_->move(o.buffer_, buffer_);
            o.ops_ = nullptr;
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    void reset() {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }
    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) { return ops_->invoke(buffer_, std::forward<Args>(args)...); }

private:
    // Pointer alignment keeps the object small; over-aligned callables go to the heap.
    static constexpr std::size_t kAlign = alignof(void*);

    struct Ops {
        R (*invoke)(void*, Args...);
        void (*move)(void* from, void* to);  // leaves `from` destroyed
        void (*destroy)(void*);
    };

    template <class Fn>
    static constexpr bool fitsInline() {
        return sizeof(Fn) <= Capacity && alignof(Fn) <= kAlign && std::is_nothrow_move_constructible_v<Fn>;
    }

    template <class Fn>
    static constexpr Ops inlineOps{
        [](void* p, Args... args) -> R { return (*std::launder(static_cast<Fn*>(p)))(std::forward<Args>(args)...); },
        [](void* from, void* to) {
            Fn* f = std::launder(static_cast<Fn*>(from));
            ::new (to) Fn(std::move(*f));
            f->~Fn();
        },
        [](void* p) { std::launder(static_cast<Fn*>(p))->~Fn(); },
    };

    template <class Fn>
    static constexpr Ops heapOps{
        [](void* p, Args... args) -> R { return (**static_cast<Fn**>(p))(std::forward<Args>(args)...); },
        [](void* from, void* to) { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
        [](void* p) { delete *static_cast<Fn**>(p); },
    };

    const Ops* ops_ = nullptr;
    alignas(kAlign) unsigned char buffer_[Capacity];
};

}  // namespace eng
