// The lasso: the Verlet rope on its own (it hangs its full length, sags
// between two pins, never turns a collapsed link into NaN) and on the
// horse (hung from "lasso_start" at first, its end and its drawing order
// following the rider, frozen while the general is far).
#include "engine/render/components/line_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/world/rope_bridge.h"
#include "game/world/verlet_rope.h"
#include "tests/world/button_fixture.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

using test::kStep;
constexpr glm::vec2 kGravity{0, -1};

void settle(game::VerletRope& rope, glm::vec2 start, std::optional<glm::vec2> end, int steps = 400) {
    for (int i = 0; i < steps; ++i) rope.step(start, end, kGravity, kStep);
}

TEST(VerletRope, AStillRopeHangsItsFullLengthStraightDown) {
    game::VerletRope rope;
    rope.hang({1, 5}, 35, 0.25f);
    settle(rope, {1, 5}, std::nullopt, 1500);
    const auto& s = rope.segments();
    // Fifty passes leave the links a little stretched under the pull; the
    // rope neither falls away nor gathers up.
    for (const auto& seg : s) EXPECT_FLOAT_EQ(seg.posNow.x, 1);
    EXPECT_NEAR(s.back().posNow.y, 5 - 34 * 0.25f, 0.25f);
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        EXPECT_NEAR(glm::distance(s[i].posNow, s[i + 1].posNow), 0.25f, 0.0125f) << i;
}

TEST(VerletRope, PinnedAtBothEndsItSagsBetweenThem) {
    game::VerletRope rope;
    rope.hang({0, 0}, 35, 0.25f);
    settle(rope, {0, 0}, glm::vec2(3, 0));
    const auto& s = rope.segments();
    EXPECT_EQ(s.front().posNow, glm::vec2(0, 0));
    EXPECT_NEAR(s.back().posNow.x, 3, 0.05f);
    // Nothing damps the swing, so only the sag is sure: well below both pins.
    EXPECT_LT(s[17].posNow.y, -2.0f);
}

TEST(VerletRope, PointsOnTopOfEachOtherNeverBecomeNaN) {
    game::VerletRope rope;
    rope.hang({2, 2}, 10, 0);  // every point in one place: zero-length links
    rope.setLinkLength(0.25f);
    rope.step({2, 2}, glm::vec2(2, 2), {0, 0}, kStep);
    settle(rope, {2, 2}, std::nullopt, 50);
    for (const auto& seg : rope.segments()) {
        EXPECT_TRUE(std::isfinite(seg.posNow.x) && std::isfinite(seg.posNow.y));
        EXPECT_TRUE(std::isfinite(seg.posOld.x) && std::isfinite(seg.posOld.y));
    }
}

using worldtest::ButtonFixture;

// The horse and the general side by side, and the lasso between them.
constexpr const char* kLasso = R"(,
  {"name": "horse_spine", "position": [0, 0, 0], "components": [{"type": "SkeletonAnimation", "skeletonName": "horse"}]},
  {"name": "spine_zorv", "position": [1.5, 0, 0], "components": [{"type": "SkeletonAnimation", "skeletonName": "general"}]},
  {"name": "lasso_a"}, {"name": "lasso_b"},
  {"name": "lasso", "components": [{"type": "LineRenderer"},
    {"type": "RopeBridge", "StartPoint": "@lasso_a", "EndPoint": "@lasso_b", "boneEndName": "hand_r"}]})";

class Lasso : public ButtonFixture {
protected:
    void openLasso() {
        open("level1", kLasso, /*closeInstructions=*/false);
        level()->player = at("spine_zorv");
    }
    game::RopeBridge& rope() { return *at("lasso")->getComponent<game::RopeBridge>(); }
    eng::LineRenderer& line() { return *at("lasso")->getComponent<eng::LineRenderer>(); }
    glm::vec2 bone(const char* object, const char* name) {
        auto p = at(object)->getComponent<eng::SkeletonAnimation>()->boneWorldPosition(name);
        EXPECT_TRUE(p.has_value()) << name;
        return p.value_or(glm::vec2(0));
    }
};

TEST_F(Lasso, OnItsFirstFrameTheRopeHangsStraightDownFromTheSaddle) {
    game::MoveToClickInput::riding = false;
    loadScene(worldtest::buttonScene(kLasso), "level2");
    frames(1);  // shorter than a physics step: the rope is as it was made
    const glm::vec2 top = bone("horse_spine", "lasso_start");
    ASSERT_EQ(line().points.size(), 35u);
    for (int i = 0; i < 35; ++i) {
        EXPECT_NEAR(line().points[i].x, top.x, 1e-4f) << i;
        EXPECT_NEAR(line().points[i].y, top.y - 0.25f * float(i), 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(line().startWidth, 0.1f);
}

TEST_F(Lasso, TheRopeEndsAtTheRidersHandInFrontOrAtTheSaddleBehind) {
    openLasso();
    struct Case {
        bool riding;
        const char* holder;
        const char* bone;
        int order;
    };
    for (const Case& c : {Case{true, "spine_zorv", "hand_r", 4}, Case{false, "horse_spine", "lasso_end", 3},
                          Case{true, "spine_zorv", "hand_r", 4}}) {
        SCOPED_TRACE(c.bone);
        game::MoveToClickInput::riding = c.riding;
        seconds(3);
        const glm::vec2 end = bone(c.holder, c.bone);
        EXPECT_NEAR(glm::distance(glm::vec2(at("lasso_b")->transform().position()), end), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(rope().ropeSegments().back().posNow, end), 0, 0.15f);
        EXPECT_NEAR(glm::distance(rope().ropeSegments().front().posNow, bone("horse_spine", "lasso_start")), 0, 1e-3f);
        EXPECT_EQ(line().sortingOrder, c.order);
    }
}

TEST_F(Lasso, WithTheGeneralFarAwayTheRopeKeepsItsShape) {
    openLasso();
    game::MoveToClickInput::riding = false;
    seconds(1);  // swinging towards the saddle's far end
    at("spine_zorv")->transform().setPosition({10.5f, 0, 0});
    seconds(0.02f);
    std::vector<glm::vec2> before;
    for (const auto& s : rope().ropeSegments()) before.push_back(s.posNow);
    seconds(1);
    ASSERT_EQ(rope().ropeSegments().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rope().ropeSegments()[i].posNow, before[i]) << i;
    at("spine_zorv")->transform().setPosition({1.5f, 0, 0});
    seconds(0.1f);
    EXPECT_NE(rope().ropeSegments()[17].posNow, before[17]);
}

}  // namespace
