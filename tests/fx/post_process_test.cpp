// Camera effects: the chain changes the frame in high quality and not in
// low, runs in component order, and a quality switch shows on the next frame.
#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/color_grade_effect.h"
#include "engine/render/components/sprite_renderer.h"
#include "tests/scenerender/scene_render_fixture.h"

namespace fx {
namespace {

constexpr int kCentre = scenerender::kSize / 2;
// Grey of pure green by the effect's weights: 0.587 * 255.
constexpr int kGreyOfGreen = 150;

class PostProcessTest : public scenerender::SceneRenderFixture {
protected:
    void SetUp() override {
        SceneRenderFixture::SetUp();
        camera = make("Camera")->addComponent<eng::Camera>();
        camera->transform().setPosition({0, 0, -10});
        camera->backgroundColor = {0, 1, 0, 1};
        // A red disc in the middle, to see that the camera's draws go through the chain.
        make("Disc")->addComponent<eng::SpriteRenderer>()->sprite = "disc_red";
    }
    eng::ColorGradeEffect* grade(float saturation, eng::Color tint = eng::Color::white()) {
        auto* e = camera->gameObject().addComponent<eng::ColorGradeEffect>();
        e->saturation = saturation;
        e->tint = tint;
        return e;
    }
    eng::Camera* camera = nullptr;
};

TEST_F(PostProcessTest, GreysTheFrameInHighQualityOnly) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    grade(0);
    render->setQualityLevel(eng::RenderSystem::kQualityHigh);
    EXPECT_EQ(render->qualityLevel(), 1);
    eng::Image high = shot();
    const glm::u8vec4 corner = high.at(4, 4);
    EXPECT_NEAR(corner.g, kGreyOfGreen, 2);
    EXPECT_NEAR(corner.r, kGreyOfGreen, 2);
    const glm::u8vec4 disc = high.at(kCentre, kCentre);
    EXPECT_EQ(disc.r, disc.g);
    EXPECT_GT(disc.r, 40);
    // Low: straight to the screen, from the very next frame.
    render->setQualityLevel(eng::RenderSystem::kQualityLow);
    eng::Image low = shot();
    EXPECT_EQ(low.at(4, 4), glm::u8vec4(0, 255, 0, 255));
    EXPECT_GT(low.at(kCentre, kCentre).r, 200);
    EXPECT_LT(low.at(kCentre, kCentre).g, 60);
    render->setQualityLevel(eng::RenderSystem::kQualityHigh);
    EXPECT_NEAR(shot().at(4, 4).g, kGreyOfGreen, 2);
}

TEST_F(PostProcessTest, EffectsRunInComponentOrderAndDisabledOnesAreSkipped) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    render->setQualityLevel(eng::RenderSystem::kQualityHigh);
    grade(0);                            // green -> grey
    auto* red = grade(1, {1, 0, 0, 1});  // grey -> its red part
    glm::u8vec4 c = shot().at(4, 4);
    EXPECT_NEAR(c.r, kGreyOfGreen, 2);
    EXPECT_EQ(c.g, 0);
    red->setEnabled(false);
    c = shot().at(4, 4);
    EXPECT_NEAR(c.g, kGreyOfGreen, 2);
    EXPECT_NEAR(c.r, kGreyOfGreen, 2);
}

TEST_F(PostProcessTest, ACameraThatDoesNotClearGradesWhatIsBelowIt) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    render->setQualityLevel(eng::RenderSystem::kQualityHigh);
    auto* over = make("Overlay")->addComponent<eng::Camera>();
    over->transform().setPosition({0, 0, -10});
    over->clear = false;
    over->depth = 1;
    over->gameObject().addComponent<eng::ColorGradeEffect>()->saturation = 0;
    EXPECT_NEAR(shot().at(4, 4).r, kGreyOfGreen, 2);
}

TEST_F(PostProcessTest, QualityLevelFollowsTheDeviceAndClampsOddLevels) {
    render->setQualityLevel(5);
    EXPECT_EQ(render->qualityLevel(), eng::RenderSystem::kQualityHigh);
    EXPECT_TRUE(log.contains("no quality level 5"));
    render->device().setHighQuality(false);  // a caller that switches the device directly
    EXPECT_EQ(render->qualityLevel(), eng::RenderSystem::kQualityLow);
    EXPECT_FALSE(render->device().postProcessingEnabled());
}

}  // namespace
}  // namespace fx
