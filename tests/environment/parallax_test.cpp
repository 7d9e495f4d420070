// Parallax layers against a camera moved by hand, the layer marker, and
// the scrolling texture.
#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/material.h"
#include "game/environment/animated_uv.h"
#include "game/environment/layer_properties.h"
#include "game/environment/parallax_basic.h"
#include "game/environment/parallax_layer.h"
#include "tests/support/test_engine.h"

namespace {

using test::kStep;

class Parallax : public test::EngineFixture {
protected:
    // The base set-up comes first because make needs the engine. The layer's three coordinates all
    // differ, so a mix-up of axes shows. No parallax component is added here: each test places the
    // camera and sets the fields before the first step.
    void SetUp() override {
        EngineFixture::SetUp();
        cam = make("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<eng::Camera>();
        layer = make("layer");
        layer->transform().setPosition({1, 2, 5});
    }
    void step() { engine().step(kStep); }
    glm::vec3 at() { return layer->transform().position(); }

    eng::GameObject* cam = nullptr;
    eng::GameObject* layer = nullptr;
};

// The share of the way is rate times frame time, capped at 1. 5 * 0.02 = 0.1 takes a tenth of (10,
// -4, 2); 100 * 0.02 = 2 is cut to 1 and lands on the target without overshooting; a rate of 0
// stays put. The last two are compared exactly, since no rounding may be left at either end.
TEST(ParallaxSmoothing, MovesByTheRateTimesTheFrameAtMostAllTheWay) {
    const glm::vec3 p{0, 0, 0}, q{10, -4, 2};
    const glm::vec3 tenth = game::ParallaxBasic::smoothStep(p, q, 5, 0.02f);
    EXPECT_NEAR(tenth.x, 1, 1e-5f);
    EXPECT_NEAR(tenth.y, -0.4f, 1e-5f);
    EXPECT_NEAR(tenth.z, 0.2f, 1e-5f);
    EXPECT_EQ(game::ParallaxBasic::smoothStep(p, q, 100, 0.02f), q);
    EXPECT_EQ(game::ParallaxBasic::smoothStep(p, q, 0, 0.02f), p);
}

// The camera's last position has to be kept up to date even while the layer stands still. Were it
// left behind, a distance set later would turn all the movement since then into one jump.
TEST_F(Parallax, ABasicLayerWithNoDistanceStaysButStillFollowsTheCameraInItsRecord) {
    auto* pb = layer->addComponent<game::ParallaxBasic>();
    step();
    for (int i = 1; i <= 5; ++i) {
        cam->transform().setPosition({0.5f * float(i), -0.25f * float(i), -10});
        step();
        EXPECT_EQ(at(), glm::vec3(1, 2, 5));
        EXPECT_EQ(pb->previousCamPos, cam->transform().position());
    }
}

TEST_F(Parallax, ABasicLayerMovesAgainstTheCameraEasedByItsSmoothing) {
    auto* pb = layer->addComponent<game::ParallaxBasic>();
    pb->distanceX = 0.5f;
    pb->distanceY = 0.25f;
    pb->smoothingX = 10;  // a fifth of the way at each 0.02 s step
    pb->smoothingY = 5;   // a tenth
    step();
    ASSERT_EQ(pb->cam.get(), cam) << "the main camera when none is set";
    // Read after the first step, which measures the camera in its own way, so that only the move
    // made below counts in the differences.
    const glm::vec3 before = at();
    cam->transform().setPosition({2, 4, -10});
    step();
    // Δ = (2, 4): x moves by -0.5 * 2 * 0.2, y by -0.25 * 4 * 0.1.
    EXPECT_NEAR(at().x, before.x - 0.2f, 1e-5f);
    EXPECT_NEAR(at().y, before.y - 0.1f, 1e-5f);
    EXPECT_EQ(at().z, 5);
}

TEST_F(Parallax, TheFirstStepMeasuresFromTheOriginAndNearlyCancelsTheStart) {
    cam->transform().setPosition({3, 0, -10});
    auto* pb = layer->addComponent<game::ParallaxBasic>();
    pb->distanceX = 1;
    // 1000 * 0.02 = 20 is capped at the whole way, so each step lands on its target and the
    // positions below come out as whole numbers.
    pb->smoothingX = 1000;  // all the way
    // The start step (in the first frame's updates, before any physics
    // step) goes to 1 - 1 * (0 - 3) = 4; the first physics step measures
    // the camera from the origin the other way and comes back by 3.
    frames(1);
    EXPECT_NEAR(at().x, 4, 1e-4f);
    step();
    EXPECT_NEAR(at().x, 1, 1e-4f);
}

// Expected is the layer's start (1, 2, 5) plus the multiplier times (4, 2, 1): at 0.5 that gives
// (3, 3, 5.5). With horizontalOnly just x takes its share, and y and z stay at 2 and 5.
struct LayerCase {
    float multiplier;
    bool horizontalOnly;
    glm::vec3 expected;  // after the camera moved by (4, 2, 1)
};

class ParallaxLayerMoves : public Parallax, public ::testing::WithParamInterface<LayerCase> {};

// The camera makes its move in two halves of (2, 1, 0.5), and the layer must end where one move of
// (4, 2, 1) would put it: its place follows from the distance to the recorded start, without the
// steps in between adding up to something else.
TEST_P(ParallaxLayerMoves, ItFollowsItsShareOfTheCamerasWholeMovement) {
    const LayerCase& c = GetParam();
    cam->transform().setPosition({1, 1, -10});
    auto* pl = layer->addComponent<game::ParallaxLayer>();
    pl->multiplier = c.multiplier;
    pl->horizontalOnly = c.horizontalOnly;
    // This step records the camera's start, so the camera must already be at (1, 1, -10) before it
    // runs.
    step();
    EXPECT_EQ(pl->startCameraPos, glm::vec3(1, 1, -10));
    cam->transform().setPosition({3, 2, -9.5f});
    step();
    cam->transform().setPosition({5, 3, -9});
    step();
    EXPECT_NEAR(at().x, c.expected.x, 1e-5f);
    EXPECT_NEAR(at().y, c.expected.y, 1e-5f);
    EXPECT_NEAR(at().z, c.expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParallaxLayerMoves,
                         ::testing::Values(LayerCase{0.5f, true, {3, 2, 5}}, LayerCase{0.5f, false, {3, 3, 5.5f}},
                                           LayerCase{1, false, {5, 4, 6}}, LayerCase{0, false, {1, 2, 5}},
                                           LayerCase{1, true, {5, 2, 5}}));

// The children exist before the component is added, and the list is read after one frame. The
// grandchild is there to show that the gathering stops at the first level.
TEST_F(Parallax, ALayerGathersItsDirectChildrenInOrder) {
    eng::GameObject* a = make("a", layer);
    eng::GameObject* b = make("b", layer);
    make("grandchild", a);
    auto* lp = layer->addComponent<game::LayerProperties>();
    frames(1);
    ASSERT_EQ(lp->child_list.size(), 2u);
    EXPECT_EQ(lp->child_list[0].get(), a);
    EXPECT_EQ(lp->child_list[1].get(), b);
}

TEST_F(Parallax, TheTextureScrollsWithGameTimeAndStopsWhilePaused) {
    auto* sprite = layer->addComponent<eng::SpriteRenderer>();
    // Held by the test as well as by the sprite, so the identity check below compares against a
    // material that is still alive. Scrolling the shared one would move every sprite that uses it.
    auto shared = std::make_shared<eng::Material>();
    sprite->material = shared;
    auto* uv = layer->addComponent<game::AnimatedUV>();
    frames(1);
    ASSERT_NE(uv->material(), nullptr);
    EXPECT_NE(uv->material(), shared.get()) << "the quad scrolls a material of its own";
    EXPECT_EQ(sprite->material.get(), uv->material());
    const int st = eng::Material::propertyId("_MainTex_ST");
    // The vertical offset is the fourth part of the vector, after the two scales and the
    // horizontal offset. The lambda asks for the material at each call and so reads its present
    // value.
    auto offsetY = [&] { return uv->material()->getVector(st).w; };
    seconds(1);
    // Compared with the engine's own clock and not with one second, because the frame run earlier
    // has already moved the time on.
    EXPECT_NEAR(offsetY(), float(engine().time().time) * 0.5f, 1e-5f);
    EXPECT_EQ(uv->material()->getVector(st).z, 0);
    const float paused = offsetY();
    engine().time().timeScale = 0;
    seconds(1);
    EXPECT_EQ(offsetY(), paused);
    engine().time().timeScale = 1;
    seconds(0.5f);
    // Half a second at 0.5 per second adds 0.25. The scroll goes on from where it paused; the
    // wider tolerance leaves room for about one 0.02 s step more or less.
    EXPECT_NEAR(offsetY(), paused + 0.25f, 0.01f);
}

TEST_F(Parallax, AScrollWithNothingToScrollSaysSo) {
    layer->addComponent<game::AnimatedUV>();
    frames(2);
    EXPECT_TRUE(log.contains("has no renderer to scroll"));
}

}  // namespace
