// Bad art files: a sprite manifest that cannot be parsed is refused with the
// place named, values past a float fall back to their defaults, and a
// corrupt image is logged as corrupt, not as missing.
#include "engine/core/log.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace eng;

namespace {

// The manifest tests feed text straight to a SpriteAtlas and judge the result by its return value,
// the sprites it holds and the lines a LogCapture collected. A case table pairs bad text with the
// start of the place expected in the log. The image test instead builds a small folder on disk,
// because corrupt and missing files look alike in the sprite and differ in what is logged.
struct BadManifest {
    const char* name;
    std::string text;
    const char* place;
};

}  // namespace

TEST(SpriteManifestBadFiles, AreRefusedNamingThePlace) {
    const BadManifest cases[] = {
        {"not JSON", "{\"sprites\": [\n  {\"name\": \"a\"},,\n]}", "(line 2, column 17: syntax error"},
        {"number too large for a double", R"({"sprites": [{"name": "a", "pivotX": 1e400}]})",
         "(line 1, column 38: number overflow parsing '1e400')"},
        {"nested too deeply", "[" + std::string(300, '[') + std::string(300, ']') + "]", "(nested deeper than"},
    };
    TextureCache textures("/nonexistent", {});
    SpriteAtlas atlas(textures);
    LogCapture log;
    // Loaded first so that a refused manifest has something to lose: "kept" must still be there
    // after each case.
    ASSERT_TRUE(atlas.loadManifestText(R"(["kept"])", "good.json"));
    for (const BadManifest& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line left by an earlier case could satisfy the check below.
        log.clear();
        EXPECT_FALSE(atlas.loadManifestText(c.text, "m.json"));
        EXPECT_TRUE(log.contains(std::string("render: sprite manifest 'm.json' is not valid JSON ") + c.place))
            << ::testing::PrintToString(log.lines());
        // The sprites read before stay.
        EXPECT_TRUE(atlas.has("kept"));
    }
}

TEST(SpriteManifestBadFiles, ValuesPastAFloatTakeTheirDefaults) {
    TextureCache textures("/nonexistent", {});
    SpriteAtlas atlas(textures);
    // These numbers fit a double, so the JSON parses and the load succeeds, but they exceed the
    // largest float, about 3.4e38. One bad element is enough to drop the whole pivot, although its
    // second value is 0.
    ASSERT_TRUE(atlas.loadManifestText(R"({"textureScale": 1e39, "sprites": [
        {"name": "a", "pivot": [1e39, 0], "pivotY": -1e39, "pixelsPerUnit": 1e300, "size": [1e39, 5]}]})",
                                       "m.json"));
    const Sprite* a = atlas.find("a");
    ASSERT_NE(a, nullptr);
    const Sprite defaults;
    EXPECT_EQ(a->pivot, defaults.pivot);
    EXPECT_EQ(a->pixelsPerUnit, defaults.pixelsPerUnit);
    EXPECT_EQ(a->density, defaults.density);
}

TEST(SpriteManifestBadFiles, ACorruptImageIsLoggedAsCorrupt) {
    const fs::path root = fs::temp_directory_path() / ("sprite_bad_files_" + std::to_string(getpid()));
    fs::create_directories(root / "textures");
    // The text begins with the eight-byte PNG signature but has no chunks after it. The temporary
    // stream closes at the end of the statement, so the file is complete before it is looked up.
    std::ofstream(root / "textures" / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n but nothing after";
    TextureCache textures(root.string(), {});
    SpriteAtlas atlas(textures);
    ASSERT_TRUE(atlas.loadManifestText(R"(["broken", "absent"])", "m.json"));
    LogCapture log;
    Log::get().resetOnce();

    // Both lookups yield a placeholder, so the flag cannot tell corrupt from absent; the log
    // checks below do that.
    EXPECT_TRUE(atlas.find("broken")->placeholder);
    EXPECT_TRUE(atlas.find("absent")->placeholder);
    fs::remove_all(root);

    const std::string lines = ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("render: '" + (root / "textures" / "broken.png").string() + "' is not a readable PNG"))
        << lines;
    EXPECT_TRUE(log.contains("sprite 'broken' has a corrupt file 'textures/broken.png'")) << lines;
    EXPECT_FALSE(log.contains("'broken' has no file")) << lines;
    EXPECT_TRUE(log.contains("sprite 'absent' has no file 'textures/absent.png'")) << lines;
    EXPECT_FALSE(log.contains((root / "textures" / "absent.png").string())) << lines;
}
