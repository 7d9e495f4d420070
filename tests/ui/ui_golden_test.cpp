// What the canvas draws, headless, against frozen frames: fills (horizontal
// and radial), a 9-sliced panel, canvas-group alpha multiplying down, text.
// Each test also checks pixels whose colour follows from the layout, so a
// golden frozen wrong cannot pass.
#include "ui_fixture.h"

#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace uitest {
namespace {

const glm::u8vec4 kBackground{26, 26, 38, 255};

class UiGolden : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (!hasGl()) GTEST_SKIP() << "no headless GL context";
        eng::GameObject* cam = make("cam");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<eng::Camera>()->backgroundColor = {26 / 255.0f, 26 / 255.0f, 38 / 255.0f, 1};
        root = canvas();
    }
    eng::ui::Image* image(const std::string& name, eng::GameObject* parent, glm::vec2 corner, glm::vec2 size,
                          const std::string& sprite = {}, eng::Color color = eng::Color::white()) {
        auto* img = element(name, parent, corner, size)->addComponent<eng::ui::Image>();
        img->sprite = sprite;
        img->color = color;
        return img;
    }
    // Pixel at canvas point (x, y), y up.
    static glm::u8vec4 at(const eng::Image& frame, float x, float y) {
        return frame.at(static_cast<int>(x), kSize - 1 - static_cast<int>(y));
    }
    eng::GameObject* root = nullptr;
};

TEST_F(UiGolden, FillsAndNineSlicing) {
    image("track", root, {16, 200}, {224, 32}, {}, {0.3f, 0.3f, 0.3f, 1});
    auto* bar = image("bar", root, {16, 200}, {224, 32}, {}, {0.2f, 0.8f, 0.3f, 1});
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->fillAmount = 0.6f;
    auto* quarter = image("quarter", root, {16, 72}, {96, 96}, "disc_blue");
    quarter->fillMethod = eng::FillMethod::Radial;
    quarter->fillAmount = 0.25f;
    auto* most = image("most", root, {144, 72}, {96, 96}, "disc_green");
    most->fillMethod = eng::FillMethod::Radial;
    most->fillAmount = 0.6f;
    image("panel", root, {16, 8}, {224, 48}, "panel");
    // Off: draws nothing.
    image("off", root, {0, 0}, {256, 256}, {}, {1, 0, 1, 1})->setEnabled(false);

    const eng::Image frame = shot();
    EXPECT_TRUE(eng::test::near(at(frame, 16 + 224 * 0.5f, 216), {51, 204, 76, 255}));
    EXPECT_TRUE(eng::test::near(at(frame, 16 + 224 * 0.8f, 216), {77, 77, 77, 255}));
    // A quarter from twelve o'clock, clockwise: the top-right of the disc only.
    EXPECT_TRUE(eng::test::near(at(frame, 64 + 20, 120 + 20), {50, 80, 230, 255}));
    EXPECT_TRUE(eng::test::near(at(frame, 64 - 20, 120 + 20), kBackground));
    EXPECT_TRUE(eng::test::near(at(frame, 64 + 20, 120 - 20), kBackground));
    // 0.6 of a turn ends 36 degrees past six o'clock.
    EXPECT_TRUE(eng::test::near(at(frame, 192 - 7, 120 - 25), {40, 200, 60, 255}));  // about 196 degrees
    EXPECT_TRUE(eng::test::near(at(frame, 192 - 25, 120 - 10), kBackground));        // about 248 degrees
    EXPECT_TRUE(eng::test::near(at(frame, 192 - 20, 120 + 20), kBackground));
    // The panel's frame keeps its width (16 canvas units) however long the panel.
    EXPECT_TRUE(eng::test::near(at(frame, 16 + 6, 32), {235, 235, 245, 255}));
    EXPECT_TRUE(eng::test::near(at(frame, 16 + 30, 32), {60, 90, 200, 255}));
    EXPECT_TRUE(eng::test::near(at(frame, 128, 8 + 4), {235, 235, 245, 255}));
    expectGolden(frame, "ui_fill");
}

TEST_F(UiGolden, CanvasGroupAlphaMultipliesDownTheTree) {
    image("red", root, {0, 0}, {256, 256}, {}, {1, 0, 0, 1});
    eng::GameObject* outer = element("outer", root, {0, 0}, {256, 256});
    outer->addComponent<eng::ui::CanvasGroup>()->alpha = 0.5f;
    image("half", outer, {16, 136}, {224, 104}, {}, {1, 1, 1, 1});
    eng::GameObject* inner = element("inner", outer, {0, 0}, {256, 128});
    inner->addComponent<eng::ui::CanvasGroup>()->alpha = 0.5f;
    image("quarter", inner, {16, 16}, {112, 96}, {}, {1, 1, 1, 1});
    auto* label = element("label", inner, {128, 16}, {112, 96})->addComponent<eng::ui::Text>();
    label->text = "¡Sí!";
    label->fontSize = 48;
    label->bold = true;
    label->color = {1, 1, 1, 1};
    label->alignment = {eng::HAlign::Centre, eng::VAlign::Middle};
    // A hidden group hides everything below it, even fully opaque images.
    eng::GameObject* hidden = element("hidden", root, {0, 0}, {256, 256});
    hidden->addComponent<eng::ui::CanvasGroup>()->alpha = 0;
    image("blue", hidden, {0, 0}, {256, 256}, {}, {0, 0, 1, 1});

    const eng::Image frame = shot();
    EXPECT_TRUE(eng::test::near(at(frame, 128, 190), {255, 128, 128, 255}));
    EXPECT_TRUE(eng::test::near(at(frame, 64, 64), {255, 64, 64, 255}));
    EXPECT_TRUE(eng::test::near(at(frame, 4, 4), {255, 0, 0, 255}));
    expectGolden(frame, "canvas_group_alpha");
}

TEST_F(UiGolden, CanvasesDrawInSortingOrderAboveTheWorld) {
    eng::GameObject* top = canvas("top", 5);
    image("topImage", top, {0, 0}, {128, 256}, {}, {0, 0, 1, 1});
    image("bottomImage", root, {0, 0}, {256, 256}, {}, {0, 1, 0, 1});
    const eng::Image frame = shot();
    EXPECT_TRUE(eng::test::near(at(frame, 64, 128), {0, 0, 255, 255}));
    EXPECT_TRUE(eng::test::near(at(frame, 200, 128), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace uitest
