// Golden-image tests of what the renderer draws: sort order and layers, flips,
// Spanish text, lines, meshes, UI fills and alpha. Each also checks a few
// pixels whose colour follows from the scene, so a golden frozen wrong fails.
#include "render_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng::test {
namespace {

constexpr float kPixelsPerUnit = 50.0f;  // the world camera: 256 px over 5.12 units

// Pixel (column, row from top) of a world point under worldCamera().
glm::ivec2 px(float x, float y) {
    return {static_cast<int>(128 + x * kPixelsPerUnit), static_cast<int>(128 - y * kPixelsPerUnit)};
}

glm::u8vec4 at(const Image& image, float x, float y) {
    const glm::ivec2 p = px(x, y);
    return image.at(p.x, p.y);
}

glm::mat4 place(float x, float y, float scale = 1.0f, float degrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {x, y, 0});
    m = glm::rotate(m, glm::radians(degrees), {0, 0, 1});
    return glm::scale(m, {scale, scale, 1});
}

const glm::u8vec4 kRed{220, 40, 40, 255};
const glm::u8vec4 kGreen{40, 200, 60, 255};
const glm::u8vec4 kBlue{50, 80, 230, 255};
const glm::u8vec4 kYellow{250, 200, 40, 255};
const glm::u8vec4 kArrowNotch{250, 220, 40, 255};
const glm::u8vec4 kBackground{26, 26, 38, 255};

using RenderScene = RenderFixture;

TEST_F(RenderScene, SortsByLayerThenOrderThenSubmission) {
    const Image image = frame([&] {
        device->drawSprite({.spriteName = "disc_red", .model = place(-0.6f, 0), .sort = {0, 0}});
        device->drawSprite({.spriteName = "disc_green", .model = place(0, 0), .sort = {0, 5}});
        // A lower layer stays below whatever its order.
        device->drawSprite({.spriteName = "disc_blue", .model = place(0.6f, 0), .sort = {-1, 100}});
        // Same layer and order as green, submitted later: on top. "\\" separates folders.
        device->drawSprite({.spriteName = "ui\\button_round", .model = place(0.3f, 0.5f), .sort = {0, 5}});
    });
    EXPECT_TRUE(near(at(image, -0.3f, 0), kGreen));
    EXPECT_TRUE(near(at(image, 0.3f, -0.2f), kGreen));
    EXPECT_TRUE(near(at(image, 0.3f, 0.5f), kYellow));
    EXPECT_TRUE(near(at(image, -1.0f, 0), kRed));
    EXPECT_TRUE(near(at(image, 1.0f, 0), kBlue));
    EXPECT_TRUE(near(at(image, 0, -1.5f), kBackground));
    expectGolden(image, "sprite_order");
}

TEST_F(RenderScene, FlipsMirrorAboutThePivot) {
    // The arrow's yellow notch sits at its top-left; each flip moves it.
    struct Case {
        bool flipX;
        bool flipY;
        glm::vec2 centre;
        glm::vec2 notch;  // relative to the centre, in world units
    };
    const float s = 0.64f;                // half the arrow's drawn size at scale 2 (64 px at density 2, ppu 50)
    const float n = s * (54.0f / 64.0f);  // the notch centre, 10 px in from the corner of 64
    const Case cases[] = {{false, false, {-1.2f, 1.2f}, {-n, n}},
                          {true, false, {1.2f, 1.2f}, {n, n}},
                          {false, true, {-1.2f, -1.2f}, {-n, -n}},
                          {true, true, {1.2f, -1.2f}, {n, -n}}};
    const Image image = frame([&] {
        for (const Case& c : cases) {
            device->drawSprite({.spriteName = "arrow",
                                .model = place(c.centre.x, c.centre.y, 2.0f),
                                .flipX = c.flipX,
                                .flipY = c.flipY});
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        EXPECT_TRUE(near(at(image, c.centre.x + c.notch.x, c.centre.y + c.notch.y), kArrowNotch));
        EXPECT_TRUE(near(at(image, c.centre.x - c.notch.x, c.centre.y + c.notch.y), kBackground));
    }
    expectGolden(image, "flips");
}

TEST_F(RenderScene, DrawsSpanishRichText) {
    LogCapture log;
    CameraView ui;
    ui.viewProjection = CameraView::pixelSpace(kFrameSize, kFrameSize);
    ui.clearColour = glm::vec4(0.95f, 0.95f, 0.9f, 1);
    const glm::vec4 ink(0.1f, 0.1f, 0.2f, 1);
    const Image image = frame(
        [&] {
            TextDraw title{
                .text = "<b>¡Misión completa!</b>", .pixelSize = 24, .colour = ink, .hAlign = HAlign::Centre};
            title.model = glm::translate(glm::mat4(1), {128, 248, 0});
            device->drawText(title);
            TextDraw body{.text = "Comprensión de consignas ñ", .pixelSize = 18, .colour = ink, .wrapWidth = 240};
            body.model = glm::translate(glm::mat4(1), {8, 200, 0});
            device->drawText(body);
            TextDraw mixed{.text = "¿Qué? <color=#D02020>rojo</color> <size=28>ü</size> á é í ó ú\n¡ÑANDÚ!",
                           .pixelSize = 18,
                           .colour = ink};
            mixed.model = glm::translate(glm::mat4(1), {8, 160, 0});
            device->drawText(mixed);
            TextDraw wrapped{.text = "Toca el círculo <color=blue>azul</color> y luego el triángulo verde",
                             .pixelSize = 16,
                             .colour = ink,
                             .hAlign = HAlign::Centre,
                             .vAlign = VAlign::Bottom,
                             .wrapWidth = 200};
            wrapped.model = glm::translate(glm::mat4(1), {128, 8, 0});
            device->drawText(wrapped);
        },
        ui);
    EXPECT_EQ(log.count("render:"), 0u) << "text drawing should log nothing";
    // Some red ink from the <color> run, and dark ink in the title row.
    int red = 0;
    int dark = 0;
    for (int y = 0; y < kFrameSize; ++y) {
        for (int x = 0; x < kFrameSize; ++x) {
            const glm::u8vec4 c = image.at(x, y);
            if (c.r > 160 && c.g < 90 && c.b < 90) ++red;
            if (y < 40 && c.r < 80 && c.g < 80) ++dark;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(dark, 100);
    expectGolden(image, "text_spanish");
}

TEST_F(RenderScene, LinesTaperAndJoin) {
    const glm::vec3 zigzag[] = {{-2, -1.5f, 0}, {-1, 0.5f, 0}, {0, -1.0f, 0}, {1, 1.0f, 0}, {2, -0.5f, 0}};
    const glm::vec3 square[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const Image image = frame([&] {
        device->drawLine({.points = zigzag,
                          .startWidth = 0.04f,
                          .endWidth = 0.4f,
                          .startColour = {1, 1, 1, 1},
                          .endColour = {1, 0.6f, 0.1f, 1}});
        // Local points, placed and scaled by the model matrix; width stays in world units.
        device->drawLine({.points = square,
                          .startWidth = 0.1f,
                          .endWidth = 0.1f,
                          .startColour = {0.3f, 0.8f, 1, 1},
                          .endColour = {0.3f, 0.8f, 1, 1},
                          .model = place(0, 1.6f, 1.2f),
                          .loop = true});
    });
    // The thick end is wide: 0.15 units off the line's centre is still ink.
    EXPECT_TRUE(near(at(image, 1.95f, -0.5f + 0.12f), {255, 160, 30, 255}, 30));
    // The thin start is narrow: 0.1 units away is background.
    EXPECT_TRUE(near(at(image, -1.9f, -1.3f + 0.1f), kBackground));
    // The loop's closing edge (left side) is drawn.
    EXPECT_TRUE(near(at(image, -0.6f, 1.6f), {77, 204, 255, 255}, 30));
    expectGolden(image, "lines");
}

TEST_F(RenderScene, MeshDrawsAndPicksUpChanges) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0},  {1, 0, 0},          {0.5f, 0.87f, 0}, {-0.5f, 0.87f, 0},
                      {-1, 0, 0}, {-0.5f, -0.87f, 0}, {0.5f, -0.87f, 0}};
    mesh->colours = {{1, 1, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};
    for (std::uint32_t i = 1; i <= 6; ++i) mesh->indices.insert(mesh->indices.end(), {0u, i, i % 6 + 1});
    auto scene = [&] { device->drawMesh({.mesh = mesh, .model = place(0, 0, 2.0f)}); };
    const Image before = frame(scene);
    EXPECT_TRUE(near(at(before, 0, 0), {255, 255, 255, 255}, 20));
    EXPECT_TRUE(near(at(before, 1.9f, 0), {255, 0, 0, 255}, 40));
    expectGolden(before, "mesh");

    // Change in place: the centre turns black after markDirty, not before.
    mesh->colours[0] = {0, 0, 0, 1};
    EXPECT_TRUE(near(at(frame(scene), 0, 0), {255, 255, 255, 255}, 20));
    mesh->markDirty();
    EXPECT_TRUE(near(at(frame(scene), 0, 0), {0, 0, 0, 255}, 20));
}

TEST_F(RenderScene, UiFillHorizontalRadialAndSliced) {
    const Image image = frame([&] {
        // A 9-sliced panel, 4 x 0.8 units, filled to 50 %: its frame keeps 8 px of
        // texture = 0.16 units (ppu 25 at density 2), however wide the panel.
        device->drawSprite({.spriteName = "panel",
                            .model = place(0, 1.6f),
                            .slicedSize = glm::vec2(4, 0.8f),
                            .fill = FillMethod::Horizontal,
                            .fillAmount = 0.5f});
        device->drawSprite({.spriteName = "panel", .model = place(0, 0.6f), .slicedSize = glm::vec2(4, 0.8f)});
        device->drawSprite({.spriteName = "disc_green",
                            .model = place(-1.2f, -1.2f, 1.5f),
                            .fill = FillMethod::Radial,
                            .fillAmount = 0.25f});
        device->drawSprite({.spriteName = "disc_blue",
                            .model = place(1.2f, -1.2f, 1.5f),
                            .fill = FillMethod::Radial,
                            .fillAmount = 0.6f});
    });
    const glm::u8vec4 inner{60, 90, 200, 255};
    const glm::u8vec4 frameColour{235, 235, 245, 255};
    EXPECT_TRUE(near(at(image, -1.0f, 1.6f), inner));
    EXPECT_TRUE(near(at(image, 1.0f, 1.6f), kBackground));           // past the fill
    EXPECT_TRUE(near(at(image, -1.94f, 0.6f), frameColour));         // left frame of the full panel
    EXPECT_TRUE(near(at(image, 0, 0.6f + 0.34f), frameColour));      // top frame
    EXPECT_TRUE(near(at(image, -1.94f + 0.24f, 0.6f), inner));       // the frame is only 0.16 wide
    EXPECT_TRUE(near(at(image, -1.0f, 1.6f + 0.34f), frameColour));  // the filled part keeps its frame
    // A quarter: only the top-right quadrant of the green disc.
    EXPECT_TRUE(near(at(image, -1.2f + 0.4f, -1.2f + 0.4f), kGreen));
    EXPECT_TRUE(near(at(image, -1.2f - 0.4f, -1.2f + 0.4f), kBackground));
    EXPECT_TRUE(near(at(image, -1.2f + 0.4f, -1.2f - 0.4f), kBackground));
    // 60 %: bottom-right filled, top-left empty.
    EXPECT_TRUE(near(at(image, 1.2f + 0.4f, -1.2f - 0.4f), kBlue));
    EXPECT_TRUE(near(at(image, 1.2f - 0.4f, -1.2f + 0.4f), kBackground));
    expectGolden(image, "ui_fill");
}

TEST_F(RenderScene, BlendsByAlpha) {
    const Image image = frame([&] {
        device->drawSprite({.sprite = device->whiteSprite(), .model = place(-0.5f, 0, 2.0f), .colour = {1, 0, 0, 1}});
        device->drawSprite({.sprite = device->whiteSprite(),
                            .model = place(0.5f, 0, 2.0f),
                            .colour = {0, 0, 1, 0.5f},
                            .sort = {0, 1}});
        device->drawSprite({.spriteName = "disc_green", .model = place(0, -1.6f), .colour = {1, 1, 1, 0.25f}});
    });
    EXPECT_TRUE(near(at(image, -1.2f, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 0, 0), {128, 0, 128, 255}, 4));     // half blue over red
    EXPECT_TRUE(near(at(image, 1.2f, 0), {13, 13, 147, 255}, 4));  // half blue over the background
    EXPECT_TRUE(near(at(image, 0, -1.6f), {30, 70, 44, 255}, 6));  // a quarter of green
    expectGolden(image, "alpha");
}

TEST_F(RenderScene, ReadPixelsPutsTheTopRowFirst) {
    const Image image = frame([&] {
        device->drawSprite({.sprite = device->whiteSprite(), .model = glm::scale(place(0, 2.3f), {5.12f, 0.4f, 1})});
    });
    EXPECT_TRUE(near(image.at(128, 12), {255, 255, 255, 255}));
    EXPECT_TRUE(near(image.at(128, 253), kBackground));
}

}  // namespace
}  // namespace eng::test
