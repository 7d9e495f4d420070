// A device that draws on demand: no context until the first frame, sprites
// measured from their PNG headers, pixels decoded only when first drawn, and
// the same picture in the end as a device that drew from the start.
#include "engine/render/texture.h"
#include "tests/render/render_fixture.h"

#include <fstream>

namespace eng::test {
namespace {

class OnDemandDevice : public ::testing::Test {
protected:
    void SetUp() override {
        Log::get().resetOnce();
        assets = makeTestAssets();
        // Right header, broken body: its size is known, its pixels never come.
        std::ifstream good(assets + "/textures/disc_red.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(good)), {});
        std::ofstream(assets + "/textures/disc_blue.png", std::ios::binary) << bytes.substr(0, 40);
        std::ofstream(assets + "/textures/panel.png", std::ios::binary) << "not a png at all";
    }
    std::unique_ptr<RenderDevice> make(bool onDemand) {
        RenderConfig c;
        c.headless = true;
        c.width = kFrameSize;
        c.height = kFrameSize;
        c.assetFolder = assets;
        c.highQuality = false;
        c.drawOnDemand = onDemand;
        return RenderDevice::create(c);
    }
    Image drawDisc(RenderDevice& d, const char* sprite) {
        CameraView view;
        view.viewProjection = CameraView::orthographic({0, 0}, 2.56f, 1.0f);
        view.clearColour = glm::vec4(0.1f, 0.1f, 0.15f, 1);
        d.beginFrame();
        d.drawSprite({.spriteName = sprite, .sort = {0, 0}});
        d.renderPass(view);
        Image image = d.readPixels();
        d.endFrame();
        return image;
    }
    std::string joined() const {
        std::string all;
        for (const std::string& line : log.lines()) all += line + "\n";
        return all;
    }
    std::string assets;
    LogCapture log;
};

TEST_F(OnDemandDevice, MeasuresFromHeadersAndDecodesAtTheFirstDraw) {
    auto device = make(true);
    ASSERT_FALSE(device->isNull());
    EXPECT_NE(device->description().find("on demand"), std::string::npos) << device->description();

    const Sprite* red = device->sprite("disc_red");
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(red->placeholder);
    EXPECT_GT(red->pixelSize.x, 0);
    EXPECT_TRUE(red->texture->pending()) << "decoded before anything was drawn";

    const Image picture = drawDisc(*device, "disc_red");
    if (device->isNull()) GTEST_SKIP() << "no GL context here";
    EXPECT_FALSE(red->texture->pending());
    EXPECT_TRUE(red->texture->live());
    EXPECT_TRUE(near(picture.at(kFrameSize / 2, kFrameSize / 2), {220, 40, 40, 255}));

    // The same picture as a device that had its context from the start.
    auto eager = make(false);
    const Image expected = drawDisc(*eager, "disc_red");
    ASSERT_EQ(expected.pixels.size(), picture.pixels.size());
    EXPECT_EQ(expected.pixels, picture.pixels);
}

TEST_F(OnDemandDevice, BrokenImagesAreNamedAndNeverCrashTheFrame) {
    auto device = make(true);
    // Not a PNG: refused at once, with its file named.
    EXPECT_TRUE(device->sprite("panel")->placeholder);
    EXPECT_TRUE(log.contains("is not a readable PNG image")) << joined();
    // A truncated one has a size, and is logged as undecodable when drawn.
    const Sprite* blue = device->sprite("disc_blue");
    EXPECT_FALSE(blue->placeholder);
    drawDisc(*device, "disc_blue");
    drawDisc(*device, "disc_blue");
    if (device->isNull()) GTEST_SKIP() << "no GL context here";
    EXPECT_EQ(log.count("could not be decoded"), 1u) << joined();
    EXPECT_FALSE(blue->texture->live());
}

TEST_F(OnDemandDevice, GlyphsAndShadersAddedBeforeTheContextAreKept) {
    auto device = make(true);
    TextDraw text;
    text.text = "Hola";
    text.pixelSize = 32;
    const glm::vec2 measured = device->measureText(text);
    EXPECT_GT(measured.x, 0);
    device->addShaderSource("tint_test", "#ifdef VERTEX\nvoid main(){}\n#endif\n");
    drawDisc(*device, "disc_red");
    if (device->isNull()) GTEST_SKIP() << "no GL context here";
    EXPECT_TRUE(device->shaderExists("tint_test"));
    EXPECT_EQ(device->measureText(text), measured);
}

}  // namespace
}  // namespace eng::test
