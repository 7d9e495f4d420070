// Shelf packing of glyph bitmaps.
#include "engine/render/glyph_atlas.h"

#include "engine/core/log.h"

#include <vector>

namespace eng {
namespace {

// Packs glyph bitmaps into one square texture and remembers each by face, size and code point.
// glyph() drives it: on a miss it has the font library rasterise, place() finds a spot on the
// current shelf, and the pixels are uploaded there. Space is not given back, so the atlas only
// fills up. The constructor writes the white patch first and starts the shelf beside it.
constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs
constexpr int kWhitePatch = 4;

// Face takes the top 16 bits, size the next 16, the code point the low 32: face 1, size 16, 'A'
// give 0x0001001000000041. The casts through uint16_t keep a negative value from sign-extending
// over its neighbours.
std::uint64_t key(int face, int size, char32_t cp) {
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(face)) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(size)) << 32) | static_cast<std::uint32_t>(cp);
}

}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, Texture::ContextToken context) : fonts_(fonts) {
    // Clear, with a white patch in the corner for untextured quads.
    texture_ = Texture::fromPixels("<glyphs>", kSize, kSize, nullptr, false, TextureFilter::Linear, std::move(context));
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(kWhitePatch) * kWhitePatch * 4, 255);
    texture_->update(0, 0, kWhitePatch, kWhitePatch, white.data());
    shelfX_ = kWhitePatch + kPadding;
    shelfHeight_ = kWhitePatch + kPadding;
}

// All corners sit at 2/2048, the middle of the patch, so linear filtering blends white texels
// only.
glm::vec4 GlyphAtlas::whiteUv() const {
    const float centre = (kWhitePatch * 0.5f) / kSize;
    return {centre, centre, centre, centre};
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + kPadding > kSize || h + kPadding > kSize) return false;
    if (shelfX_ + w + kPadding > kSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // Failing here still leaves room for a shorter glyph later.
    if (shelfY_ + h + kPadding > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(int face, int pixelSize, char32_t cp) {
    const std::uint64_t k = key(face, pixelSize, cp);
    if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
    FontLibrary::Glyph raster = fonts_.rasterise(face, pixelSize, cp);
    Glyph g;
    g.provided = raster.provided;
    g.advance = raster.advance;
    g.offsetX = raster.offsetX;
    g.offsetY = raster.offsetY;
    int x = 0;
    int y = 0;
    if (!raster.bitmap.empty()) {
        if (place(raster.bitmap.width, raster.bitmap.height, x, y)) {
            texture_->update(x, y, raster.bitmap.width, raster.bitmap.height, raster.bitmap.pixels.data());
            g.width = raster.bitmap.width;
            g.height = raster.bitmap.height;
            const float s = 1.0f / kSize;
            g.uvRect = {x * s, y * s, (x + g.width) * s, (y + g.height) * s};
        } else if (!full_) {
            full_ = true;
            logWarning("render: the glyph atlas is full; new glyphs are not drawn");
        }
    }
    // Glyphs without a bitmap or a place are stored too, with zero size but their real advance, so
    // they are not rasterised again. Map elements stay put on a rehash, so returned references
    // remain valid.
    return glyphs_.emplace(k, g).first->second;
}

}  // namespace eng
