// A PNG's size from its header, without decoding it: textures are decoded
// only when first drawn, but sprites must know their size at once.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace eng {

enum class PngHeader { Ok, Missing, NotPng };

struct PngInfo {
    PngHeader status = PngHeader::Missing;
    glm::ivec2 size{0, 0};
};

PngInfo readPngInfo(const std::string& path);

// Decoded RGBA8 pixels, top row first, straight from the decoder's buffer
// (an Image would be a second copy of the largest texture at its upload).
struct PngPixels {
    glm::ivec2 size{0, 0};
    std::unique_ptr<std::uint8_t, void (*)(std::uint8_t*)> rgba{nullptr, nullptr};
};
PngPixels decodePng(const std::string& path);

}  // namespace eng
