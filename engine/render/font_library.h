// Fonts by name through SDL_ttf: one open font per face and pixel size.
// Fonts are looked for in <assets>/fonts/ and then in the system DejaVu folder.
#pragma once

#include "engine/render/image.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class FontLibrary final {
public:
    static constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

    explicit FontLibrary(std::string assetFolder);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // A face id for the font name; a missing font logs once and gives the
    // regular DejaVu face, or -1 when no font can be opened at all.
    int face(std::string_view name);
    // The bold version of a face (its -Bold file, or synthetic bold).
    int bold(int face);

    struct Metrics {
        int ascent = 0;
        int lineSkip = 0;
    };
    Metrics metrics(int face, int pixelSize);

    struct Glyph {
        bool provided = false;
        int advance = 0;
        int offsetX = 0;  // bitmap's left edge from the pen
        int offsetY = 0;  // bitmap's top edge below the line's ascent line
        Image bitmap;     // white, with coverage in alpha; may be empty (space)
    };
    Glyph rasterise(int face, int pixelSize, char32_t codepoint);
    int kerning(int face, int pixelSize, char32_t left, char32_t right);

private:
    struct Face;
    void* open(int face, int pixelSize);  // TTF_Font*
    std::string findFile(std::string_view name) const;
    int addFace(std::string name, std::string path, bool syntheticBold);

    std::string assetFolder_;
    bool ttfReady_ = false;
    std::vector<std::unique_ptr<Face>> faces_;
};

}  // namespace eng
