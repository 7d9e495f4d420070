// Small vector helpers the world's movers share. A zero or broken direction
// must never turn into a NaN step: glm::normalize of a zero vector gives NaN,
// and the first step of a body at rest would carry it to a NaN position.
#pragma once

#include <glm/glm.hpp>

#include <cmath>

namespace game::world {

// Unit vector along v, or the zero vector when v is zero or not finite.
template <int N>
glm::vec<N, float> normalised(const glm::vec<N, float>& v) {
    const float len = glm::length(v);
    if (!std::isfinite(len) || len <= 0.0f) return glm::vec<N, float>(0.0f);
    return v / len;
}

// An angle brought into [0, 360): 360 gives 0, -30 gives 330.
inline float clamp0360(float degrees) {
    float r = degrees - std::ceil(degrees / 360.0f) * 360.0f;
    if (r < 0) r += 360.0f;
    return r;
}

}  // namespace game::world
