// Level 7: the girl's walk and four turns, taps on the bread that count
// only once she has stopped, and the pickup of a bread dropped in her way.
#include "game/puzzles/level7.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/animator.h"
#include "engine/render/components/sprite_renderer.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

// Taps go straight to the controller's onTap. The girl and the bread are looked up on every call,
// so once an object is destroyed the lookup gives null instead of a stale pointer.
class Level7Test : public puzzletest::PuzzleFixture {
protected:
    game::Level7& level() { return controller<game::Level7>(); }
    eng::GameObject* girl() { return at("girl"); }
    eng::GameObject* bread() { return at("bread"); }
    void tap(eng::GameObject* o) {
        auto e = tapOn(o);
        level().onTap(&e);
    }
    // Exactly one of the girl's physics steps, with nothing else moving.
    void step() { level().fixedUpdate(); }
};

TEST_F(Level7Test, ATapOnTheBreadCountsOnlyAfterTheFourthTurn) {
    open("level7");
    ASSERT_EQ(level().walkround, 4);
    int lastRound = level().walkround;
    bool flipped = false;
    // Going one frame at a time catches each turn in the frame where walkround drops, while she is
    // still close to the end of her walk.
    while (level().walkround > 0) {
        frames(1);
        if (level().walkround == lastRound) continue;
        // A turn: at an end of the walk, facing the way she now goes.
        lastRound = level().walkround;
        EXPECT_NEAR(std::abs(girl()->transform().position().x), game::Level7::kTurnX, 0.1f);
        // Turns alternate between the two ends, so the expected flip runs true, false, true,
        // false. Her own sprite and the girlwalk child must agree.
        flipped = !flipped;
        EXPECT_EQ(girl()->getComponent<eng::SpriteRenderer>()->flipX, flipped);
        EXPECT_EQ(at("girl/girlwalk")->getComponent<eng::SpriteRenderer>()->flipX, flipped);
        // After turns one to three walkround is 3, 2 and 1, and a tap must do nothing. The fourth
        // turn leaves 0, where a tap would win, so that tap is kept for after the loop.
        if (level().walkround > 0) {
            tap(bread());
            EXPECT_FALSE(winStarted()) << "before turn " << 5 - level().walkround;
        }
    }
    const float x = girl()->transform().position().x;
    seconds(1);
    EXPECT_FLOAT_EQ(girl()->transform().position().x, x) << "she has stopped";
    tap(bread());
    EXPECT_TRUE(winStarted());
}

TEST_F(Level7Test, TheTouchAreaDropsTheBreadOnce) {
    open("level7");
    eng::GameObject* area = at("balloon");
    tap(at("girl"));
    EXPECT_TRUE(bread()->getComponent<eng::Rigidbody>()->isKinematic()) << "only the touch area drops it";
    tap(area);
    EXPECT_FALSE(bread()->getComponent<eng::Rigidbody>()->isKinematic());
    // The touch area is gone only once a frame has run after the tap.
    frames(1);
    EXPECT_EQ(at("balloon"), nullptr);
    seconds(1);
    EXPECT_LT(bread()->transform().position().y, girl()->transform().position().y) << "it lies on the ground";
}

TEST_F(Level7Test, ADroppedBreadInHerWayIsPickedUpOnTheFirstStepWithinReach) {
    open("level7");
    tap(at("balloon"));
    seconds(1);  // landed
    const float breadX = bread()->transform().position().x;
    // The condition looks one step ahead, adding xspeed to her present position, so the loop ends
    // just before the step that brings her within reach. Calling step() directly moves her alone
    // and leaves the landed bread where it was measured.
    while (std::abs(girl()->transform().position().x + level().xspeed - breadX) >= game::Level7::kPickupReach) {
        ASSERT_FALSE(failed());
        step();
    }
    EXPECT_FALSE(level().stop);
    step();  // this step brings her within reach
    EXPECT_LT(std::abs(girl()->transform().position().x - breadX), game::Level7::kPickupReach);
    EXPECT_TRUE(level().stop);
    EXPECT_TRUE(failed());
    EXPECT_EQ(girl()->getComponent<eng::Animator>()->currentState(), "pickup");
    EXPECT_EQ(at("girl/girlwalk")->getComponent<eng::Animator>()->currentState(), "pickup");
    const float x = girl()->transform().position().x;
    // The checks fall at 0.4, 0.6 and 1.1 s after the pickup: the bread is still there at the
    // first, gone at the second, and by the third her one-second stop is over.
    seconds(0.4f);
    EXPECT_NE(bread(), nullptr);
    seconds(0.2f);
    EXPECT_EQ(bread(), nullptr);
    EXPECT_FLOAT_EQ(girl()->transform().position().x, x) << "she stands still for a second";
    seconds(0.5f);
    EXPECT_NE(girl()->transform().position().x, x) << "then walks on";
    EXPECT_EQ(plays("gamelose"), 1);
}

}  // namespace
