// Lays a text out in pixels: rich-text runs, kerning, wrapping at spaces,
// line metrics and alignment about the anchor.
#pragma once

#include "engine/render/draw_commands.h"
#include "engine/render/glyph_atlas.h"

#include <vector>

namespace eng {

struct PlacedGlyph {
    glm::vec2 topLeft;  // pixels from the anchor, y down
    glm::vec2 size;
    glm::vec4 uvRect;
    glm::vec4 colour;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0};  // widest line and total height, pixels
    int lines = 0;
};

TextLayoutResult layoutText(const TextDraw& text, FontLibrary& fonts, GlyphAtlas& atlas);

}  // namespace eng
