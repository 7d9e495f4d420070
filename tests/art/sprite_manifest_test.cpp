// Keeps the art kit honest: the sprite manifest and the SVG sources agree, every
// colour in the drawings comes from the palette, the style guide lists that
// palette, and the built textures have the size the manifest promises.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Children press these: the reference canvas is 1280x720.
constexpr int kMinTouchTargetPx = 96;

// Reads the manifest, the palette, the SVG drawings and the built PNGs as plain files and compares
// them with each other, without starting the engine. The helpers turn files into comparable
// values: sprite names, attribute texts and pixel sizes. The fixture parses the two JSON files
// once for the suite, and the tests walk their entries. Sources come from the source tree and
// textures from the asset folder, so the last test can skip itself when no textures were built.
const fs::path kArtDir = fs::path(GAME_SOURCE_DIR) / "assets" / "art";
const fs::path kTextureDir = fs::path(GAME_ASSET_DIR) / "textures";

// A file that cannot be opened gives an empty string, which callers notice as an empty guide, a
// missing size or a bad PNG. Binary mode keeps PNG bytes unchanged on every platform.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Bad or missing JSON becomes a discarded value rather than an exception, so is_object() is false
// for it.
json readJson(const fs::path& path) { return json::parse(readText(path), nullptr, /*allow_exceptions=*/false); }

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Sprite name for an SVG: its path under assets/art without the extension.
std::string spriteName(const fs::path& svg) { return fs::relative(svg, kArtDir).replace_extension().generic_string(); }

// Where an entry's art lives: its source without the extension. Most
// entries are named so; a few carry the short name the game asks for
// ("game_thumb3" for "thumbs/game_thumb3").
std::string artPath(const std::string& name, const json& sprite) {
    // An entry without a source falls back to its own name, so it can still be matched with a
    // drawing.
    std::string source = sprite.value("source", name + ".svg");
    if (source.size() > 4 && source.ends_with(".svg")) source.resize(source.size() - 4);
    return source;
}

// Walks the subfolders too, so a drawing in "ui" is named "ui/..." just as the manifest names it.
std::set<std::string> svgSpriteNames() {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kArtDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            names.insert(spriteName(entry.path()));
        }
    }
    return names;
}

// Every value of attribute `name` in `xml`, e.g. all fill="..." values. A match
// must follow whitespace, so "fill" does not find "fill-opacity" or "data-fill".
std::vector<std::string> attributeValues(const std::string& xml, const std::string& name) {
    std::vector<std::string> values;
    const std::string key = name + "=\"";
    // Searching for `fill="` also hits the tail of `data-fill="`. There the character before is
    // '-', not whitespace, so the match is skipped and the search resumes one character on.
    for (std::size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(xml[at - 1]))) continue;
        const std::size_t begin = at + key.size();
        const std::size_t end = xml.find('"', begin);
        // A value without its closing quote has no end to cut at, so the search stops with what it
        // has found.
        if (end == std::string::npos) break;
        values.push_back(xml.substr(begin, end - begin));
    }
    return values;
}

// Kept as text so that the comparison is exact: a width of "64px" does not equal "64". A missing
// attribute stays empty.
struct SvgSize {
    std::string width;
    std::string height;
    std::string viewBox;
};

// Looks at the opening <svg> tag alone, so the width of a shape inside the drawing is not taken
// for the width of the drawing.
SvgSize svgSize(const std::string& svg) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = svg.find('>', open);
    // If "<svg" is not found, the search for '>' starts at npos and fails as well, so this one
    // check covers both.
    if (open == std::string::npos || close == std::string::npos) return {};
    const std::string tag = svg.substr(open, close - open);
    auto first = [&](const char* name) {
        const auto values = attributeValues(tag, name);
        return values.empty() ? std::string() : values.front();
    };
    return {first("width"), first("height"), first("viewBox")};
}

// Wants '#' and exactly six hex digits: "#1A2b3C" passes, while "#abc" and "red" do not.
bool isHexColour(const std::string& s) {
    return s.size() == 7 && s[0] == '#' &&
           std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Width and height from a PNG's header chunk; {-1, -1} if it is not a PNG.
std::array<int, 2> pngSize(const fs::path& path) {
    const std::string bytes = readText(path);
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // The size needs 24 bytes: 8 of signature, 4 of chunk length, 4 for "IHDR", then 4 each for
    // width and height, at offsets 16 and 20.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return {-1, -1};
    }
    // PNG stores numbers with the high byte first, so bytes 0, 0, 1, 0 give 256. The cast to
    // unsigned char keeps a byte above 127 from being sign-extended over the higher bits.
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(v);
    };
    return {be32(16), be32(20)};
}

class SpriteManifestTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. Nothing is asserted here, so the tests check
    // is_object() themselves before they rely on the content.
    static void SetUpTestSuite() {
        manifest_ = readJson(kArtDir / "sprites.json");
        palette_ = readJson(kArtDir / "palette.json");
    }
    // The lookup is on a non-const object, so a missing "sprites" key is added as null, and the
    // is_object() checks then fail instead of reading past the end.
    static const json& sprites() { return manifest_["sprites"]; }

    static inline json manifest_;
    static inline json palette_;
};

TEST_F(SpriteManifestTest, ManifestAndPaletteParse) {
    ASSERT_TRUE(manifest_.is_object()) << "assets/art/sprites.json is not valid JSON";
    ASSERT_TRUE(palette_.is_object()) << "assets/art/palette.json is not valid JSON";
    // The default of 0 makes a missing scale fail as well.
    EXPECT_EQ(manifest_.value("textureScale", 0), 2);
    ASSERT_TRUE(sprites().is_object());
    EXPECT_TRUE(sprites().contains("placeholder")) << "the renderer needs a placeholder sprite";
}

TEST_F(SpriteManifestTest, EverySvgHasExactlyOneEntryAndBack) {
    ASSERT_TRUE(sprites().is_object());
    const std::set<std::string> onDisk = svgSpriteNames();
    std::set<std::string> listed;
    // artPath() turns short names into full paths first, so both sets hold the same kind of name
    // and can be compared in both directions.
    for (const auto& [name, sprite] : sprites().items()) listed.insert(artPath(name, sprite));

    for (const auto& name : onDisk) EXPECT_TRUE(listed.count(name)) << name << ".svg has no manifest entry";
    for (const auto& name : listed) EXPECT_TRUE(onDisk.count(name)) << name << " is listed but has no SVG";
}

TEST_F(SpriteManifestTest, EntriesAreWellFormedAndMatchTheirSvg) {
    ASSERT_TRUE(sprites().is_object());
    for (const auto& [name, sprite] : sprites().items()) {
        SCOPED_TRACE(name);
        const std::string path = artPath(name, sprite);
        EXPECT_TRUE(path == name || fs::path(path).filename().string() == name)
            << "a sprite is named by its path, or by its file's name alone";
        // artPath() fills in a missing source, so this check with an empty default is what demands
        // that the entry really has one.
        EXPECT_EQ(sprite.value("source", ""), path + ".svg");
        EXPECT_EQ(sprite.value("texture", ""), path + ".png");
        EXPECT_GT(sprite.value("pixelsPerUnit", 0.0), 0.0);

        const json& pivot = sprite["pivot"];
        // An ASSERT leaves the whole test, not just this entry, which keeps the code below from
        // indexing an array of the wrong shape.
        ASSERT_TRUE(pivot.is_array() && pivot.size() == 2);
        for (const auto& p : pivot) {
            EXPECT_GE(p.get<double>(), 0.0);
            EXPECT_LE(p.get<double>(), 1.0);
        }

        const json& size = sprite["size"];
        ASSERT_TRUE(size.is_array() && size.size() == 2);
        const int w = size[0].get<int>();
        const int h = size[1].get<int>();
        const SvgSize svg = svgSize(readText(kArtDir / (path + ".svg")));
        EXPECT_EQ(svg.width, std::to_string(w));
        EXPECT_EQ(svg.height, std::to_string(h));
        // The view box must start at 0 0 and match the size, so that one drawing unit is one
        // reference pixel.
        EXPECT_EQ(svg.viewBox, "0 0 " + std::to_string(w) + " " + std::to_string(h));

        if (sprite.contains("border")) {
            const json& b = sprite["border"];  // left, bottom, right, top
            ASSERT_TRUE(b.is_array() && b.size() == 4);
            for (const auto& edge : b) EXPECT_GE(edge.get<int>(), 0);
            // Strictly less, so at least one column remains: with a width of 100, borders of 50
            // and 50 fail while 50 and 49 pass. Rows may meet, hence the looser check on the
            // height.
            EXPECT_LT(b[0].get<int>() + b[2].get<int>(), w) << "no middle column left to stretch";
            EXPECT_LE(b[1].get<int>() + b[3].get<int>(), h);
        }
        // rfind() with position 0 can match only at the start, so this picks names that begin with
        // "ui/button_". The shorter side has to reach the minimum.
        if (name.rfind("ui/button_", 0) == 0) {
            EXPECT_GE(std::min(w, h), kMinTouchTargetPx) << "buttons are pressed by small fingers";
        }
    }
}

TEST_F(SpriteManifestTest, DrawingsUseOnlyPaletteColours) {
    ASSERT_TRUE(palette_.is_object());
    std::set<std::string> allowed;
    // Both sides are put in upper case, so "#a1b2c3" in a drawing matches "#A1B2C3" in the
    // palette.
    for (const auto& [name, hex] : palette_.items()) allowed.insert(upper(hex.get<std::string>()));

    for (const auto& name : svgSpriteNames()) {
        const std::string svg = readText(kArtDir / (name + ".svg"));
        for (const char* paint : {"fill", "stroke", "stop-color", "color"}) {
            for (const auto& value : attributeValues(svg, paint)) {
                // "none" paints nothing, and "url(#...)" points at a definition elsewhere in the
                // drawing. A gradient's own colours are still checked, through "stop-color".
                if (value == "none" || value.rfind("url(#", 0) == 0) continue;
                EXPECT_TRUE(isHexColour(value) && allowed.count(upper(value)))
                    << name << ".svg: " << paint << "=\"" << value << "\" is not a palette colour";
            }
        }
    }
}

TEST_F(SpriteManifestTest, StyleGuideListsThePalette) {
    ASSERT_TRUE(palette_.is_object());
    // The whole guide is put in upper case, because the row built below is upper case in both its
    // name and its colour.
    const std::string guide = upper(readText(kArtDir / "STYLE.md"));
    ASSERT_FALSE(guide.empty()) << "assets/art/STYLE.md is missing";
    for (const auto& [name, hex] : palette_.items()) {
        // One table row per colour: | `name` | #RRGGBB | ...
        const std::string row = "| `" + upper(name) + "` | " + upper(hex.get<std::string>()) + " |";
        EXPECT_NE(guide.find(row), std::string::npos) << "STYLE.md lacks the row for " << name;
    }
}

TEST_F(SpriteManifestTest, BuiltTexturesAreTwiceTheReferenceSize) {
    ASSERT_TRUE(sprites().is_object());
    // The placeholder stands for the whole set: without it the textures count as not built and the
    // test is skipped, not failed.
    if (!fs::exists(kTextureDir / "placeholder.png")) {
        GTEST_SKIP() << "no textures in " << kTextureDir << " (built without rsvg-convert)";
    }
    const int scale = manifest_.value("textureScale", 0);
    for (const auto& [name, sprite] : sprites().items()) {
        SCOPED_TRACE(name);
        // A missing or damaged PNG gives {-1, -1}, which no real size equals, so it fails here
        // without a separate check. At scale 2 a 64 by 32 sprite must be 128 by 64.
        const auto size = pngSize(kTextureDir / sprite.value("texture", ""));
        EXPECT_EQ(size[0], sprite["size"][0].get<int>() * scale);
        EXPECT_EQ(size[1], sprite["size"][1].get<int>() * scale);
    }
    // The game reads the manifest and the font from the asset folder, so the build has to put them
    // there beside the textures.
    EXPECT_TRUE(fs::exists(kTextureDir / "sprites.json"));
    EXPECT_TRUE(fs::exists(fs::path(GAME_ASSET_DIR) / "fonts" / "DejaVuSans-Bold.ttf"));
}

}  // namespace
