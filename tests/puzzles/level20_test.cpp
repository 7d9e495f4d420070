// Level 20: the bread swings on its rope; only a swipe that starts on the
// rope cuts it, and when it is cut decides between the basket and the grass.
#include "game/puzzles/level20.h"
#include "engine/gestures/gestures.h"
#include "engine/gestures/gestures_events.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "tests/puzzles/puzzle_fixture.h"

#include <functional>

namespace {

class Level20Test : public puzzletest::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        eng::installPhysics2D(engine());
    }
    game::Level20& level() { return controller<game::Level20>(); }
    eng::GameObject* bread() { return at("bread"); }
    eng::HingeJoint2D* hinge() { return bread()->getComponent<eng::HingeJoint2D>(); }
    void swipeFrom(eng::GameObject* o) {
        eng::SwipeEvent e;
        e.selection = o;
        e.direction = {1, 0};
        level().onSwipe(&e);
    }
    // Steps until the swinging bread is where `here` says, at most one swing.
    bool stepUntil(const std::function<bool(glm::vec2 pos, float angularVelocity)>& here) {
        for (int i = 0; i < 600; ++i) {
            const glm::vec3 p = bread()->transform().position();
            if (here({p.x, p.y}, bread()->getComponent<eng::Rigidbody2D>()->angularVelocity())) return true;
            frames(1);
        }
        return false;
    }
    static constexpr float kRingX = -1.6f;  // where the rope hangs from, in the shipped scene
};

TEST_F(Level20Test, OnlyASwipeThatStartsOnTheRopeCutsIt) {
    open("level20");
    seconds(0.5f);
    const glm::vec3 before = bread()->transform().position();
    seconds(0.3f);
    EXPECT_GT(glm::length(bread()->transform().position() - before), 0.3f) << "it swings";
    ASSERT_TRUE(hinge()->isJoined());
    swipeFrom(nullptr);  // began on the sky and crossed the rope
    swipeFrom(bread());
    swipeFrom(at("Basket"));
    level().onSwipe(nullptr);
    frames(2);
    EXPECT_TRUE(hinge()->enabled());
    EXPECT_FALSE(level().cut());
    swipeFrom(at("bread/ankle"));
    EXPECT_TRUE(level().cut());
    EXPECT_FALSE(hinge()->enabled());
}

TEST_F(Level20Test, AFingerThatSweepsAcrossTheRopeCutsOnlyWhenItStartsOnIt) {
    // Real fingers through the gesture service, not events made by hand.
    open("level20");
    int swipes = 0;
    engine().subsystem<eng::Gestures>()->onSwipe(make("listener"), [&swipes](const eng::SwipeEvent&) { ++swipes; });
    seconds(0.5f);
    const glm::vec2 rope = screenPointOf("bread/ankle");
    const glm::vec2 beside = rope - glm::vec2(200, 0);
    drag(beside, beside + glm::vec2(400, 0), 0.15f);  // a flick from the sky over the rope
    ASSERT_EQ(swipes, 1) << "the flick was a swipe";
    EXPECT_FALSE(level().cut());
    EXPECT_TRUE(hinge()->enabled());
    const glm::vec2 on = screenPointOf("bread/ankle");
    drag(on, on + glm::vec2(300, 0), 0.15f);
    EXPECT_EQ(swipes, 2);
    EXPECT_TRUE(level().cut());
}

TEST_F(Level20Test, ACutWhileTheBreadSwingsLeftDropsItIntoTheGrass) {
    open("level20");
    // Past the bottom, on its way to the left.
    ASSERT_TRUE(stepUntil([](glm::vec2 p, float w) { return p.x < kRingX - 0.5f && w < 0; }));
    swipeFrom(at("bread/ankle"));
    seconds(2);
    EXPECT_TRUE(failed());
    EXPECT_EQ(plays("gamelose"), 1);
    EXPECT_FALSE(winStarted());
}

TEST_F(Level20Test, ACutOnTheWayUpToTheRightLandsInTheBasket) {
    open("level20");
    ASSERT_TRUE(stepUntil([](glm::vec2 p, float w) { return p.x > kRingX + 1.0f && w > 0; }));
    swipeFrom(at("bread/ankle"));
    for (int i = 0; i < 120 && !winStarted(); ++i) frames(1);
    ASSERT_TRUE(winStarted());
    EXPECT_FALSE(bread()->activeSelf());
    EXPECT_NE(engine().find("breadCollected"), nullptr) << "the child sees the bread taken, not vanish";
    seconds(1);
    EXPECT_FALSE(failed());
}

TEST_F(Level20Test, TheCutNeedsNoUnlockedGame) {
    open("level20", /*closeInstructions=*/false);
    gd().lockGame(true, false);
    swipeFrom(at("bread/ankle"));
    EXPECT_TRUE(level().cut());
}

}  // namespace
