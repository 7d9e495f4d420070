// A PNG's size from its header, without decoding it: textures are decoded
// only when first drawn, but sprites must know their size at once.
#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace eng {

enum class PngHeader { Ok, Missing, NotPng };

struct PngInfo {
    PngHeader status = PngHeader::Missing;
    glm::ivec2 size{0, 0};
};

PngInfo readPngInfo(const std::string& path);

}  // namespace eng
