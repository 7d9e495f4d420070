// An RGBA colour with float channels in 0..1.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // "#RRGGBB" or "#RRGGBBAA"; none when the text is not a colour.
    static std::optional<Color> fromHex(std::string_view hex);

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

inline Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace eng
