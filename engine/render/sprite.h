// A named sprite: a region of a texture with a pivot, a density and an
// optional 9-slice border.
//
// Sizes: the art pipeline renders every PNG at twice the reference density,
// so a sprite's size in world units is pixels / (density * pixelsPerUnit),
// with density 2 unless the manifest gives another one (its top-level
// "textureScale", or an entry's "size" in reference pixels, from which the
// density is the PNG's width over that size). Pivots are fractions; 9-slice
// borders are in reference pixels.
#pragma once

#include "engine/render/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>

namespace eng {

// Border widths in reference pixels (texture pixels / density), measured
// inwards from each edge.
struct NineSliceBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

struct Sprite {
    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    static constexpr float kDefaultDensity = 2.0f;

    std::string name;
    std::shared_ptr<Texture> texture;
    // u0, v0, u1, v1 of the region; v = 0 is the top row of the texture.
    glm::vec4 uvRect{0, 0, 1, 1};
    glm::vec2 pixelSize{0, 0};
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left corner
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    float density = kDefaultDensity;
    std::optional<NineSliceBorder> border;
    bool placeholder = false;  // the built-in checker shown for a missing sprite

    float unitsPerPixel() const { return 1.0f / (density * pixelsPerUnit); }
    glm::vec2 worldSize() const { return pixelSize * unitsPerPixel(); }
};

}  // namespace eng
