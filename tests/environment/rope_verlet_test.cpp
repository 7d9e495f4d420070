// The rope that hangs from the pointer.
#include "game/environment/rope_verlet.h"
#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/line_renderer.h"
#include "tests/support/test_engine.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

class PointerRope : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* cam = make("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<eng::Camera>();
        engine().input().mouseMove({640, 600});
        frames(1);
        auto* o = make("rope");
        line = o->addComponent<eng::LineRenderer>();
        rope = o->addComponent<game::RopeVerlet>();
    }
    eng::LineRenderer* line = nullptr;
    game::RopeVerlet* rope = nullptr;
};

TEST_F(PointerRope, AStillPointerLeavesTheRopeHangingStraightDownItsFullLength) {
    seconds(20);
    const auto& s = rope->ropeSegments();
    ASSERT_EQ(s.size(), 35u);
    const glm::vec2 top = rope->pointerWorld();
    EXPECT_EQ(s.front().posNow, top);
    EXPECT_NEAR(s.back().posNow.x, top.x, 1e-3f);
    // 34 links of 0.25; fifty passes a step leave the links stretched by a
    // few per cent under the steady pull, never more.
    const float length = top.y - s.back().posNow.y;
    EXPECT_GE(length, 8.5f);
    EXPECT_LE(length, 8.5f * 1.05f);
    for (const auto& seg : s) EXPECT_FALSE(std::isnan(seg.posNow.x) || std::isnan(seg.posNow.y));
    ASSERT_EQ(line->positionCount(), 35);
    EXPECT_EQ(line->position(34), glm::vec3(s.back().posNow, 0));
    EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
}

TEST_F(PointerRope, MovingThePointerMovesTheFirstPointAtOnceAndTheNextFollowInTheSameStep) {
    seconds(5);
    const glm::vec2 secondBefore = rope->ropeSegments()[1].posNow;
    engine().input().mouseMove({900, 600});
    engine().step(0.02f);
    const glm::vec2 top = rope->pointerWorld();
    EXPECT_EQ(rope->ropeSegments().front().posNow, top);
    EXPECT_GT(rope->ropeSegments()[1].posNow.x, secondBefore.x + 0.05f);
    // The pointer jumped 3.6 units; the links' corrections already drew the second point most of the way.
    EXPECT_LT(glm::distance(rope->ropeSegments()[0].posNow, rope->ropeSegments()[1].posNow), 0.5f);
}

}  // namespace
