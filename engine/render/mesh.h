// A mesh built in code. Draws share it by pointer: change the arrays in place
// and call markDirty(), and the renderer re-uploads it once before its next use.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class Mesh final {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;          // optional: one per vertex, or empty
    std::vector<glm::vec4> colours;      // optional: one per vertex, or empty (white)
    std::vector<std::uint32_t> indices;  // triangles

    void markDirty() { ++version_; }
    std::uint64_t version() const { return version_; }
    void clear() {
        vertices.clear();
        uvs.clear();
        colours.clear();
        indices.clear();
        markDirty();
    }

private:
    std::uint64_t version_ = 1;
};

}  // namespace eng
