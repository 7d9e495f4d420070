// SDL_ttf fonts, their metrics and glyph bitmaps.
#include "engine/render/font_library.h"

#include "engine/core/log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace eng {
namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

}  // namespace

// One font file under one name; a synthetic bold face shares both with its regular face. boldFace
// remembers the result of bold, with -1 until it is known. A null entry in sizes records a failed
// open.
struct FontLibrary::Face {
    std::string name;
    std::string path;
    bool syntheticBold = false;
    int boldFace = -1;
    std::map<int, TTF_Font*> sizes;
};

FontLibrary::FontLibrary(std::string assetFolder) : assetFolder_(std::move(assetFolder)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) logError("render: SDL_ttf could not start ({}); texts are not drawn", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& f : faces_) {
        for (auto& [size, font] : f->sizes) {
            if (font != nullptr) TTF_CloseFont(font);
        }
    }
    // Comes after the loop because open fonts must be closed while the library is still running.
    if (ttfReady_) TTF_Quit();
}

std::string FontLibrary::findFile(std::string_view name) const {
    std::string file(name);
    // A dot anywhere counts as an extension, so DejaVuSans gets .ttf added and DejaVuSans.ttf is
    // left alone.
    if (file.find('.') == std::string::npos) file += ".ttf";
    for (const std::string& folder : {assetFolder_ + "/fonts", std::string(kSystemFontFolder)}) {
        std::string path = folder + "/" + file;
        if (std::filesystem::exists(path)) return path;
    }
    return {};
}

int FontLibrary::addFace(std::string name, std::string path, bool syntheticBold) {
    auto f = std::make_unique<Face>();
    f->name = std::move(name);
    f->path = std::move(path);
    f->syntheticBold = syntheticBold;
    faces_.push_back(std::move(f));
    return static_cast<int>(faces_.size()) - 1;
}

int FontLibrary::face(std::string_view name) {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        // Synthetic bold faces carry the regular face's name, so they are passed over here.
        if (faces_[i]->name == name && !faces_[i]->syntheticBold) return static_cast<int>(i);
    }
    if (!ttfReady_) return -1;
    std::string path = findFile(name);
    if (path.empty()) {
        const bool isDefault = name == "DejaVuSans";
        logOnce(LogLevel::Warning, fmt::format("render: font '{}' not found; {}", name,
                                               isDefault ? "texts are not drawn" : "using DejaVuSans"));
        if (isDefault) return -1;
        // Recurses one level at most, as the default name returns above when its own file is
        // missing.
        const int fallback = face("DejaVuSans");
        if (fallback < 0) return -1;
        // An alias under the missing name, so it is not searched for again.
        return addFace(std::string(name), faces_[static_cast<std::size_t>(fallback)]->path, false);
    }
    return addFace(std::string(name), std::move(path), false);
}

int FontLibrary::bold(int faceId) {
    if (faceId < 0 || static_cast<std::size_t>(faceId) >= faces_.size()) return faceId;
    Face& f = *faces_[static_cast<std::size_t>(faceId)];
    if (f.syntheticBold || f.name.find("Bold") != std::string::npos) return faceId;
    if (f.boldFace >= 0) return f.boldFace;
    const std::string boldName = f.name + "-Bold";
    std::string path = findFile(boldName);
    // Without a -Bold file, the face's own file is added a second time and emboldened when opened.
    const int id = path.empty() ? addFace(f.name, f.path, true) : face(boldName);
    faces_[static_cast<std::size_t>(faceId)]->boldFace = id;
    return id;
}

void* FontLibrary::open(int faceId, int pixelSize) {
    if (faceId < 0 || static_cast<std::size_t>(faceId) >= faces_.size()) return nullptr;
    Face& f = *faces_[static_cast<std::size_t>(faceId)];
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = f.sizes.find(pixelSize);
    if (it != f.sizes.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(f.path.c_str(), pixelSize);
    if (font == nullptr) {
        logOnce(LogLevel::Error, fmt::format("render: cannot open font '{}': {}", f.path, TTF_GetError()));
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (f.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A failed open is stored too, as null, so the file is not tried again at this size.
    f.sizes.emplace(pixelSize, font);
    return font;
}

FontLibrary::Metrics FontLibrary::metrics(int faceId, int pixelSize) {
    auto* font = static_cast<TTF_Font*>(open(faceId, pixelSize));
    // Without a font the pixel size serves as both ascent and line skip, so lines keep a height.
    if (font == nullptr) return {pixelSize, pixelSize};
    return {TTF_FontAscent(font), TTF_FontLineSkip(font)};
}

int FontLibrary::kerning(int faceId, int pixelSize, char32_t left, char32_t right) {
    auto* font = static_cast<TTF_Font*>(open(faceId, pixelSize));
    if (font == nullptr) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(left), static_cast<Uint32>(right));
}

FontLibrary::Glyph FontLibrary::rasterise(int faceId, int pixelSize, char32_t cp) {
    Glyph g;
    auto* font = static_cast<TTF_Font*>(open(faceId, pixelSize));
    if (font == nullptr || TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) == 0) return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance);
    // Set before rendering, so a glyph whose bitmap fails still returns its advance and text keeps
    // its spacing.
    g.provided = true;
    g.advance = advance;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return g;
    // On a little-endian machine this format lies in memory as R, G, B, A, which puts coverage at
    // byte 3 of each pixel.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) return g;
    // Crop to the inked box: atlas space is precious and the box tells where the ink sits.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    const auto* px = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            // Rows are stepped by pitch, which can be longer than four bytes per pixel of width.
            if (px[y * surface->pitch + x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // With no ink, x1 and y1 are still -1 and the bitmap stays empty. Both ends are inclusive, so
    // ink in columns 2 to 6 gives a width of 5.
    if (x1 >= x0 && y1 >= y0) {
        g.bitmap = Image(x1 - x0 + 1, y1 - y0 + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                g.bitmap.set(x - x0, y - y0, {255, 255, 255, px[y * surface->pitch + x * 4 + 3]});
        }
        // The surface's origin is the pen (moved right when ink starts left of it)
        // at the font's ascent line.
        g.offsetX = x0 + std::min(minx, 0);
        g.offsetY = y0;
    }
    SDL_FreeSurface(surface);
    return g;
}

}  // namespace eng
