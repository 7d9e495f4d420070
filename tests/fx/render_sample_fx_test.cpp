// The render sample's effects with the real art: the confetti burst and the
// star trickle start by themselves, the coin's animator answers "play", and
// nothing in them is refused by the scene loader.
#include "engine/core/game_object.h"
#include "engine/render/components/animator.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/components/render_system.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

namespace fx {
namespace {

class RenderSampleFx : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        eng::RenderConfig c;
        c.headless = true;
        c.drawOnDemand = true;  // frames are drawn only where a test looks at them
        c.assetFolder = GAME_ASSET_DIR;
        c.highQuality = true;
        eng::installRendering(engine(), c);
        ASSERT_TRUE(engine().scenes().loadSceneNow("samples/render"));
        frames(1);
    }
};

TEST_F(RenderSampleFx, ParticlesPlayOnTheirOwnAndTheCoinJumpsOnPlay) {
    auto* confetti = engine().find("Confetti")->getComponent<eng::ParticleSystem>();
    auto* sparkles = engine().find("Sparkles")->getComponent<eng::ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    ASSERT_NE(sparkles, nullptr);
    EXPECT_EQ(confetti->particleCount(), 40u);
    EXPECT_TRUE(sparkles->emitting());
    seconds(2.0f);
    EXPECT_EQ(confetti->particleCount(), 0u);  // a burst, gone after its lifetime
    EXPECT_GT(sparkles->particleCount(), 6u);  // a stream, still going

    eng::GameObject* coin = engine().find("Coin");
    auto* animator = coin->getComponent<eng::Animator>();
    EXPECT_EQ(animator->currentState(), "Spin");
    animator->setTrigger("play");
    seconds(0.25f);
    EXPECT_EQ(animator->currentState(), "Jump");
    EXPECT_GT(coin->transform().localPosition().y, 1.2f);
    seconds(0.4f);
    EXPECT_EQ(animator->currentState(), "Spin");

    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("animator"), std::string::npos) << line;
        EXPECT_EQ(line.find("particles"), std::string::npos) << line;
        EXPECT_EQ(line.find("shader"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace fx
