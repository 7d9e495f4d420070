// Vertex colour packing.
#include "engine/render/geometry_buffer.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Clamps each channel to 0..1 and rounds it to a byte: 0.5 gives 128, 2.0 gives 255.
std::uint32_t packColour(glm::vec4 c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace eng
