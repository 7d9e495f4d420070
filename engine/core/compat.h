// The C++20 pieces an older standard library lacks, so one source serves
// every build: the browser's toolchain ships libc++ 13, which has coroutines
// only as std::experimental (and clang 14 warns that it will drop those) and
// no from_chars for floats. Where the library has them, these are the
// library's own.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The compiler looks for std::coroutine_traits and std::coroutine_handle by
// these names; this is the least of them that routines use.
namespace std {

template <class Result, class... Args>
struct coroutine_traits {
    using promise_type = typename Result::promise_type;
};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h.frame_ = address;
        return h;
    }
    constexpr void* address() const noexcept { return frame_; }
    explicit constexpr operator bool() const noexcept { return frame_ != nullptr; }
    bool done() const { return __builtin_coro_done(frame_); }
    void resume() const { __builtin_coro_resume(frame_); }
    void operator()() const { resume(); }
    void destroy() const { __builtin_coro_destroy(frame_); }
    friend constexpr bool operator==(coroutine_handle a, coroutine_handle b) noexcept { return a.frame_ == b.frame_; }

protected:
    void* frame_ = nullptr;
};

template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h.frame_ = address;
        return h;
    }
    static coroutine_handle from_promise(Promise& promise) noexcept {
        return from_address(__builtin_coro_promise(&promise, alignof(Promise), true));
    }
    Promise& promise() const { return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false)); }
};

struct suspend_always {
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

struct suspend_never {
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif

namespace eng {

// from_chars for a float by strtof, with from_chars's rules: no leading
// spaces or '+', no hex prefix, the value untouched when the text is no
// number or out of range. Always built, so it is tested where the library
// has the real one.
inline std::from_chars_result parseFloatPortable(const char* first, const char* last, float& value) {
    const std::from_chars_result invalid{first, std::errc::invalid_argument};
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return invalid;
    const char c = *p;
    const bool digitOrPoint = (c >= '0' && c <= '9') || c == '.';
    const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';
    if (!digitOrPoint && !word) return invalid;
    if (c == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) {
        // strtof would read hex; from_chars reads the "0" alone.
        value = (*first == '-') ? -0.0f : 0.0f;
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);  // strtof needs the end marked
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return invalid;
    const char* stop = first + (end - text.c_str());
    // strtof says ERANGE for a denormal too; from_chars keeps a denormal and
    // calls only overflow and underflow to zero out of range.
    if (errno == ERANGE && (parsed == 0.0f || std::isinf(parsed))) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

inline std::from_chars_result fromChars(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return parseFloatPortable(first, last, value);
#endif
}

}  // namespace eng
