// The occlusion effect as drawn: it darkens the bright side of a dark edge,
// leaves open sky alone, and goes with the other camera effects in low
// quality.
#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/render_system.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/image.h"
#include "game/environment/lbao.h"
#include "tests/support/test_engine.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

class OcclusionDrawn : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::RenderConfig c;
        c.headless = true;
        c.drawOnDemand = true;
        c.width = kWidth;
        c.height = kHeight;
        c.assetFolder = std::string(GAME_ASSET_DIR);
        render = &eng::installRendering(engine(), c);
        auto* cam = make("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        auto* camera = cam->addComponent<eng::Camera>();
        camera->orthographicSize = 0.9f;  // 100 pixels a unit
        camera->backgroundColor = eng::Color{0.85f, 0.9f, 1, 1};
        // A dark block in the middle, 0.6 units (60 pixels) wide.
        auto* block = make("block");
        block->transform().setLocalScale({0.6f / 0.64f, 0.6f / 0.64f, 1});
        auto* sprite = block->addComponent<eng::SpriteRenderer>();
        sprite->sprite = "world/earth_fill";
        sprite->color = eng::Color{0.2f, 0.15f, 0.25f, 1};
        effect = cam->addComponent<game::LBAO>();
        effect->blur = false;
        effect->UpdateMaterialProperties();
    }
    eng::Image shot() {
        render->renderFrame(engine());
        return render->device().readPixels();
    }
    static int brightness(const eng::Image& image, int x, int y) {
        const auto p = image.at(x, y);
        return int(p.r) + int(p.g) + int(p.b);
    }

    eng::RenderSystem* render = nullptr;
    game::LBAO* effect = nullptr;
};

TEST_F(OcclusionDrawn, TheBrightSideOfADarkEdgeDarkensAndLowQualityDropsTheEffect) {
    if (render->device().isNull()) GTEST_SKIP() << "no GL context";
    // Six pixels right of the block's edge (x 160 + 30), and a corner of open sky.
    const int nearX = kWidth / 2 + 36, y = kHeight / 2, farX = 8, farY = 8;
    const eng::Image with = shot();
    effect->setEnabled(false);
    const eng::Image without = shot();
    EXPECT_LT(brightness(with, nearX, y), brightness(without, nearX, y) - 30) << "occluded beside the block";
    EXPECT_NEAR(brightness(with, farX, farY), brightness(without, farX, farY), 3) << "open sky untouched";

    effect->setEnabled(true);
    render->setQualityLevel(eng::RenderSystem::kQualityLow);
    const eng::Image low = shot();
    EXPECT_NEAR(brightness(low, nearX, y), brightness(without, nearX, y), 3) << "no effect in low quality";
}

}  // namespace
