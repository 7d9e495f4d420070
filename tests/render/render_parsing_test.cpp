// The renderer's text-level logic without GL: UTF-8, rich-text tags, the
// tolerant sprite manifest, line and sprite geometry.
#include "engine/core/log.h"
#include "engine/render/line_geometry.h"
#include "engine/render/rich_text.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_geometry.h"
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace eng {
namespace {

// Feeds short literal inputs to the decoder, the tag parser, the manifest reader and the geometry
// builders, and checks the values that come back. The atlas tests use a texture cache over a
// folder that doesn't exist, so they exercise names and entry counts without any picture. The
// builders return the number of quads and fill a GeometryBuffer, which is cleared before a new
// shape so that fixed vertex indexes refer to the latest one.
TEST(RichText, DecodesSpanishUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(decodeUtf8("¡ñÑáü¿"), U"¡ñÑáü¿");
    EXPECT_EQ(decodeUtf8("a\xC3"), U"a\uFFFD");
    // 0xFF can't occur in UTF-8. The literal is split because "\xFFb" would be read as one longer
    // hex escape.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b"),
              U"\uFFFDb");
}

TEST(RichText, ParsesTagsAndKeepsUnknownOnesAsText) {
    const TextStyle base{false, {1, 1, 1, 0.5f}, 20};
    struct Case {
        const char* text;
        std::vector<std::u32string> runs;
    };
    // A tag that is unknown, malformed or closes nothing stays in the text and doesn't split it:
    // "<i>x</i>" gives one run, while "a<b>b</b>c" gives three.
    const Case cases[] = {
        {"plain", {U"plain"}},
        {"a<b>b</b>c", {U"a", U"b", U"c"}},
        {"<color=#FF000080>rojo</color>", {U"rojo"}},
        {"<i>x</i>", {U"<i>x</i>"}},
        {"<color=#GG0000>x</color>", {U"<color=#GG0000>x</color>"}},
        {"1 < 2 > 0", {U"1 < 2 > 0"}},
        {"</b>stray", {U"</b>stray"}},
        {"<size=40>¡Sí!</size>", {U"¡Sí!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto runs = parseRichText(c.text, base);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].text, c.runs[i]);
    }
    // x is bold, red and size 20; y keeps both and takes size 8; z is back at the base style
    // because all tags have closed.
    const auto styled = parseRichText("<b><color=red>x<size=8>y</size></color></b>z", base);
    ASSERT_EQ(styled.size(), 3u);
    EXPECT_TRUE(styled[0].style.bold);
    EXPECT_EQ(styled[0].style.colour, glm::vec4(1, 0, 0, 0.5f));  // tag alpha times the text's alpha
    EXPECT_FLOAT_EQ(styled[1].style.size, 8);
    EXPECT_FALSE(styled[2].style.bold);
    EXPECT_EQ(styled[2].style.colour, base.colour);
    const auto translucent = parseRichText("<color=#00FF0080>v</color>", base);
    // 0x80 is 128 / 255, about 0.502; times the base alpha of 0.5 that gives 0.251, hence the
    // tolerance.
    EXPECT_NEAR(translucent[0].style.colour.a, 0.25f, 0.01f);
    EXPECT_EQ(parseRichText("<b>x</b>", base, false)[0].text, U"<b>x</b>");
}

TEST(SpriteManifest, ReadsEveryShapeTolerantly) {
    TextureCache textures("/nonexistent", {});
    SpriteAtlas atlas(textures);
    LogCapture log;
    EXPECT_FALSE(atlas.loadManifestText("{not json", "broken.json"));
    EXPECT_TRUE(log.contains("not valid JSON"));

    // The entry without a name is dropped, which leaves three. Names are normalised: a backslash
    // matches a slash, and the .png ending is ignored.
    ASSERT_TRUE(atlas.loadManifestText(R"({"sprites": [
        {"name": "a", "pivot": [0, 1], "pixelsPerUnit": 50, "border": [1, 2, 3, 4]},
        {"name": "ui\\b", "pivot": {"x": 0.25, "y": 0.75}, "ppu": 200, "border": 0},
        {"name": "c.png", "density": 1},
        {"pivot": [0, 0]}
    ]})",
                                       "list"));
    EXPECT_EQ(atlas.entryCount(), 3u);
    EXPECT_TRUE(atlas.has("ui/b"));
    EXPECT_TRUE(atlas.has("ui\\b"));
    EXPECT_TRUE(atlas.has("c"));

    // Here the keys are the names. A load replaces the earlier entries: two remain, not five.
    ASSERT_TRUE(atlas.loadManifestText(R"({"x/y": {"pivotX": 0.1}, "z": {}})", "map"));
    EXPECT_EQ(atlas.entryCount(), 2u);
    ASSERT_TRUE(atlas.loadManifestText(R"(["one", {"name": "two"}])", "array"));
    EXPECT_EQ(atlas.entryCount(), 2u);
    // No PNG behind the entries: the placeholder, logged once per name.
    log.clear();
    // Without this, a placeholder message already logged under the same name would stay silent and
    // the count below would be 0.
    Log::get().resetOnce();
    EXPECT_TRUE(atlas.find("one")->placeholder);
    EXPECT_TRUE(atlas.find("one")->placeholder);
    EXPECT_EQ(atlas.find("one"), atlas.find("one.png"));
    // Four lookups, one of them spelled with .png, share one sprite and one message.
    EXPECT_EQ(log.count("'one'"), 1u);
}

TEST(SpriteGeometry, PivotSizeAndSlicing) {
    Sprite s;
    s.pixelSize = {200, 100};
    s.pivot = {0, 0};
    s.border = NineSliceBorder{10, 10, 10, 10};  // reference pixels: 20 texture pixels
    GeometryBuffer out;
    // 200 px at density 2, ppu 100: 1 x 0.5 units from the bottom-left pivot.
    EXPECT_EQ(buildSpriteGeometry(s, SpriteDraw{}, out), 1);
    ASSERT_EQ(out.vertices.size(), 4u);
    EXPECT_EQ(out.vertices[3].position, glm::vec3(1, 0.5f, 0));
    out.clear();
    SpriteDraw sliced;
    sliced.slicedSize = glm::vec2(3, 2);
    EXPECT_EQ(buildSpriteGeometry(s, sliced, out), 9);
    EXPECT_FLOAT_EQ(out.vertices[1].position.x, 0.1f);  // corners keep 10 reference px = 0.1 units
    EXPECT_FLOAT_EQ(out.vertices[1].uv.x, 0.1f);        // and 20 of the 200 texture pixels
    // The right-hand cut: 3 units minus the 0.1 border.
    EXPECT_FLOAT_EQ(out.vertices[2].position.x, 2.9f);
    out.clear();
    sliced.slicedSize = glm::vec2(0.1f, 2);  // narrower than both borders: they shrink
    buildSpriteGeometry(s, sliced, out);
    // Both borders together want 0.2 units and only 0.1 is there, so each is halved from 0.1 to
    // 0.05.
    EXPECT_FLOAT_EQ(out.vertices[1].position.x, 0.05f);
    out.clear();
    SpriteDraw empty;
    empty.fill = FillMethod::Radial;
    empty.fillAmount = 0;
    EXPECT_EQ(buildSpriteGeometry(s, empty, out), 0);
    EXPECT_TRUE(out.indices.empty());
}

TEST(LineGeometry, SkipsDegenerateInputAndKeepsWidth) {
    GeometryBuffer out;
    const glm::vec3 one[] = {{0, 0, 0}};
    EXPECT_EQ(buildLineGeometry({.points = one}, out), 0);
    const glm::vec3 same[] = {{1, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(buildLineGeometry({.points = same}, out), 0);
    // The repeated point is skipped: three distinct points make two segments, with two vertices
    // per point, six in all.
    const glm::vec3 corner[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    EXPECT_EQ(buildLineGeometry({.points = corner, .startWidth = 0.2f, .endWidth = 0.2f}, out), 2);
    ASSERT_EQ(out.vertices.size(), 6u);
    // A right-angle mitre reaches sqrt(2) half-widths out.
    EXPECT_NEAR(glm::distance(out.vertices[2].position, glm::vec3(1, 0, 0)), 0.1f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(out.vertices[0].position.y, 0.1f, 1e-5f);
    // A hairpin turn is clamped instead of shooting off.
    out.clear();
    // The line turns back on itself at about 0.001 radians, where a plain mitre would reach 0.1 /
    // sin(0.0005), about 200 units. The check allows just over three half-widths.
    const glm::vec3 hairpin[] = {{0, 0, 0}, {1, 0, 0}, {0, 0.001f, 0}};
    buildLineGeometry({.points = hairpin, .startWidth = 0.2f, .endWidth = 0.2f}, out);
    EXPECT_LT(glm::distance(out.vertices[2].position, glm::vec3(1, 0, 0)), 0.31f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Checks the real manifest for valid JSON and a plausible number of entries, and is skipped where
// that file is absent. The capture has to exist before the load to catch its messages.
TEST(SpriteManifest, ReadsTheArtPipelinesManifest) {
    const std::string path = std::string(GAME_SOURCE_DIR) + "/assets/art/sprites.json";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no art manifest yet";
    TextureCache textures("/nonexistent", {});
    SpriteAtlas atlas(textures);
    LogCapture log;
    atlas.loadManifest(path);
    EXPECT_GT(atlas.entryCount(), 10u);
    EXPECT_FALSE(log.contains("not valid JSON"));
}

}  // namespace
}  // namespace eng
