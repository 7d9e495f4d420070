// CPU-side vertices and triangle indices, the form every batched draw takes
// before it is sorted and uploaded.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace eng {

struct RenderVertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint32_t colour;  // RGBA8, red in the lowest byte
};

std::uint32_t packColour(glm::vec4 colour);

struct GeometryBuffer {
    std::vector<RenderVertex> vertices;
    std::vector<std::uint32_t> indices;  // relative to the first vertex of their draw

    void clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace eng
