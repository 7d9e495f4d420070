// Rasterised glyphs packed into one texture, so that texts batch like sprites.
// Glyphs of every font and size share the atlas; rows are packed as shelves.
#pragma once

#include "engine/render/font_library.h"
#include "engine/render/texture.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace eng {

class GlyphAtlas final {
public:
    static constexpr int kSize = 2048;  // pixels on a side

    GlyphAtlas(FontLibrary& fonts, Texture::ContextToken context);

    struct Glyph {
        bool provided = false;
        int advance = 0;
        int offsetX = 0;
        int offsetY = 0;
        int width = 0;
        int height = 0;
        glm::vec4 uvRect{0};  // u0, v0 (top), u1, v1
    };
    const Glyph& glyph(int face, int pixelSize, char32_t codepoint);

    // A solid white patch of the atlas, for boxes drawn in place of text.
    glm::vec4 whiteUv() const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    bool place(int w, int h, int& x, int& y);

    FontLibrary& fonts_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool full_ = false;
};

}  // namespace eng
