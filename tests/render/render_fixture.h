// Shared set-up for the renderer tests: a headless device over a small asset
// folder made on the fly, and golden-image comparison with a tolerance.
#pragma once

#include "engine/core/log.h"
#include "engine/render/render_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace eng::test {

// Paints small pictures in code, saves them with a manifest in a temporary folder and opens a
// headless device over it before each test. A test hands its draw calls to frame(), which runs
// them after beginFrame and before renderPass and gives back the pixels. Those go to near() for
// single colours or to expectGolden() for the whole picture. The device and the folder path are
// the only state a test shares with these helpers.
constexpr int kFrameSize = 256;

// Writes the test textures and their manifest; gives the asset folder.
std::string makeTestAssets();

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // Members die in reverse order, so without this reset the device would outlive the assets
    // string.
    void TearDown() override { device.reset(); }

    // A camera showing world x and y in [-2.56, 2.56] on a 256x256 frame.
    CameraView worldCamera(glm::vec4 clear = {0.1f, 0.1f, 0.15f, 1}) const;
    // One frame: beginFrame, the draws, one pass, endFrame; gives the pixels.
    template <class Draws>
    Image frame(Draws draws, std::optional<CameraView> camera = std::nullopt) {
        device->beginFrame(glm::vec4(0, 0, 0, 1));
        draws();
        device->renderPass(camera.value_or(worldCamera()));
        Image image = device->readPixels();
        device->endFrame();
        return image;
    }

    std::unique_ptr<RenderDevice> device;
    std::string assets;
};

// Compares with tests/<suite>/golden/<name>.png; UPDATE_GOLDEN=1 rewrites it.
// The actual picture is always written to <suite>_output/<name>.png for a look.
void expectGolden(const Image& image, const std::string& name, const std::string& suite = "render");

// Pixel colour check with a tolerance per channel.
::testing::AssertionResult near(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance = 12);

namespace detail {

inline constexpr int kChannelTolerance = 40;
inline constexpr double kDifferingFraction = 0.004;  // of all pixels

inline Image filled(int w, int h, glm::u8vec4 c) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.set(x, y, c);
    return image;
}

// An arrow pointing right with a notch at the top, so flips in x and y show.
inline Image arrow() {
    Image image = filled(64, 64, {0, 0, 0, 0});
    for (int y = 16; y < 48; ++y)
        for (int x = 4; x < 40; ++x) image.set(x, y, {230, 60, 40, 255});
    // The head narrows from 48 rows at x = 40 (22 * 24 / 22 = 24 each way) to 2 rows at x = 61.
    // Multiplying first matters: 24 / 22 alone is 1 in integers.
    for (int x = 40; x < 62; ++x) {
        const int half = (62 - x) * 24 / 22;
        for (int y = 32 - half; y < 32 + half; ++y) image.set(x, y, {230, 60, 40, 255});
    }
    // Columns and rows 4 to 15, so the centre lies 10 px from the left and top edges; the flip
    // test derives its sample points from that.
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x) image.set(x, y, {250, 220, 40, 255});
    return image;
}

inline Image disc(glm::u8vec4 c) {
    Image image = filled(64, 64, {0, 0, 0, 0});
    // 31.5 is the middle of pixel indexes 0 to 63, which keeps the disc symmetric; radius 30
    // leaves two clear pixels on each side.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x - 31.5, y - 31.5) < 30) image.set(x, y, c);
    return image;
}

// A panel with a dark 8-pixel frame: what 9-slicing must keep.
inline Image panel() {
    Image image = filled(48, 48, {60, 90, 200, 255});
    // 8 texture pixels are the manifest's border of 4 times its textureScale of 2; change them
    // together.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (x < 8 || y < 8 || x >= 40 || y >= 40) image.set(x, y, {235, 235, 245, 255});
    return image;
}

inline constexpr const char* kManifest = R"({
  "textureScale": 2,
  "sprites": [
    {"name": "arrow", "pivot": [0.5, 0.5], "pixelsPerUnit": 50},
    {"name": "disc_red", "pixelsPerUnit": 25},
    {"name": "disc_green", "pivot": {"x": 0.5, "y": 0.5}, "ppu": 25},
    {"name": "disc_blue", "pixelsPerUnit": 25, "unknownField": true},
    {"name": "panel", "pixelsPerUnit": 25, "border": [4, 4, 4, 4]},
    {"name": "disc_sized", "texture": "disc_red.png", "size": [16, 16], "pixelsPerUnit": 10},
    {"name": "ui/button_round", "pixelsPerUnit": 25},
    {"name": "no_file_here"}
  ]
})";

}  // namespace detail

// Runs again for each test: existing folders are accepted and the files overwritten. The process
// id in the path keeps test programs running side by side apart.
inline std::string makeTestAssets() {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("render_test_assets_" + std::to_string(::getpid()));
    fs::create_directories(root / "textures" / "ui");
    detail::arrow().savePng((root / "textures/arrow.png").string());
    detail::disc({220, 40, 40, 255}).savePng((root / "textures/disc_red.png").string());
    detail::disc({40, 200, 60, 255}).savePng((root / "textures/disc_green.png").string());
    detail::disc({50, 80, 230, 255}).savePng((root / "textures/disc_blue.png").string());
    detail::disc({250, 200, 40, 255}).savePng((root / "textures/ui/button_round.png").string());
    detail::panel().savePng((root / "textures/panel.png").string());
    // The temporary stream closes at the end of this statement, so the manifest is complete before
    // the path is returned.
    std::ofstream(root / "textures/sprites.json") << detail::kManifest;
    return root.string();
}

inline void RenderFixture::SetUp() {
    // Forgets which once-only messages were already logged, so log checks don't depend on earlier
    // tests.
    Log::get().resetOnce();
    assets = makeTestAssets();
    RenderConfig config;
    config.headless = true;
    config.width = kFrameSize;
    config.height = kFrameSize;
    config.assetFolder = assets;
    config.highQuality = false;  // no multisampling: goldens stay exact
    device = RenderDevice::create(config);
    // Must come before the isNull call, which would dereference a null pointer. A fatal failure
    // here also keeps gtest from running the test body.
    ASSERT_TRUE(device);
    ASSERT_FALSE(device->isNull()) << "no headless GL context";
}

inline CameraView RenderFixture::worldCamera(glm::vec4 clear) const {
    CameraView view;
    // 2.56 is half the visible height: 256 px over 5.12 units gives the 50 px per unit that the
    // tests use to find pixels.
    view.viewProjection = CameraView::orthographic({0, 0}, 2.56f, 1.0f);
    view.clearColour = clear;
    return view;
}

inline ::testing::AssertionResult near(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance) {
    for (int c = 0; c < 4; ++c) {
        // The limit is inclusive and alpha counts too: with tolerance 12, 220 against 232 passes
        // and 233 fails.
        if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
                   << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
                   << int(expected.a) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The ASSERT macros leave only this function, so the calling test goes on after a failure here.
inline void expectGolden(const Image& image, const std::string& name, const std::string& suite) {
    namespace fs = std::filesystem;
    ASSERT_FALSE(image.empty());
    const std::string output = suite + "_output";
    fs::create_directories(output);
    // Saved before any comparison, so a mismatch or a missing golden still leaves the picture
    // behind.
    image.savePng(output + "/" + name + ".png");
    const std::string golden = std::string(GAME_SOURCE_DIR) + "/tests/" + suite + "/golden/" + name + ".png";
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        image.savePng(golden);
        return;
    }
    std::optional<Image> expected = Image::loadPng(golden);
    ASSERT_TRUE(expected) << "no golden image " << golden << " (run with UPDATE_GOLDEN=1 to make it)";
    ASSERT_EQ(expected->width, image.width);
    ASSERT_EQ(expected->height, image.height);
    long differing = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const glm::u8vec4 a = image.at(x, y);
            const glm::u8vec4 b = expected->at(x, y);
            for (int c = 0; c < 4; ++c) {
                if (std::abs(int(a[c]) - int(b[c])) > detail::kChannelTolerance) {
                    // Counts pixels, not channels: without the break one pixel could add up to
                    // four.
                    ++differing;
                    break;
                }
            }
        }
    }
    // Rounded down: a 256x256 frame allows 0.004 * 65536 = 262 pixels, and 263 fail.
    const long allowed = static_cast<long>(detail::kDifferingFraction * image.width * image.height);
    EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ from the golden image";
}

}  // namespace eng::test
