// Level 19: both breads within 0.1 s win; one alone makes the other vanish.
#include "game/puzzles/level19.h"
#include "engine/gestures/gestures.h"
#include "engine/input/input.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

// Touches the two breads at chosen moments, first with hover records passed to the controller and
// then with a simulated mouse through the engine's input. The first touch takes its bread and
// starts a short delay after which the other one vanishes and the level fails. A second touch
// within that delay raises npick to 2, wins and calls the vanishing off.
class Level19Test : public puzzletest::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        open("level19");
    }
    game::Level19& level() { return controller<game::Level19>(); }
    void touch(const char* bread, eng::HoverPhase phase = eng::HoverPhase::Enter) {
        eng::FingerHoverEvent e;
        e.phase = phase;
        e.selection = at(bread);
        level().onFingerHover(&e);
    }
};

TEST_F(Level19Test, BothBreadsWithinATenthOfASecondWinAndCancelTheVanishing) {
    touch("bread2");
    seconds(0.05f);
    touch("bread1");
    EXPECT_TRUE(winStarted());
    EXPECT_EQ(level().npick, 2);
    // Runs far past the 0.1 s delay, so a vanishing that was still pending would have failed the
    // level by now.
    seconds(1.2f);
    EXPECT_FALSE(failed());
    EXPECT_TRUE(gd().isWin);
}

TEST_F(Level19Test, TheSecondBreadTooLateHasVanishedAndTheLevelFails) {
    touch("bread1");
    EXPECT_FALSE(at("bread1")->activeSelf());
    seconds(0.12f);
    EXPECT_FALSE(at("bread2")->activeSelf());
    EXPECT_TRUE(failed());
    touch("bread2");  // locked now
    // The late touch must not be counted: npick stays at 1 from the first bread.
    EXPECT_EQ(level().npick, 1);
    EXPECT_FALSE(winStarted());
}

TEST_F(Level19Test, LeavingABreadOrNoRecordDoesNothing) {
    touch("bread1", eng::HoverPhase::Exit);
    level().onFingerHover(nullptr);
    seconds(0.5f);
    EXPECT_EQ(level().npick, 0);
    EXPECT_FALSE(failed());
    EXPECT_TRUE(at("bread2")->activeSelf());
}

// With a mouse: Left Ctrl and a drag put a mirrored second finger down, so
// spreading from between the breads touches both on the same frame.
TEST_F(Level19Test, AMouseWithLeftCtrlTouchesBothBreadsAtOnce) {
    const glm::vec2 left = screenPointOf("bread1");
    const glm::vec2 right = screenPointOf("bread2");
    const glm::vec2 mid = (left + right) * 0.5f;
    eng::Input& in = engine().input();
    in.keyDown(eng::gesture::kPinchModifierKey);
    in.mouseDown(mid);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        // At i = 10 the mouse is on the right bread, and its mirror image about mid, 2 * mid -
        // right, is on the left one.
        in.mouseMove(mid + (right - mid) * (float(i) / 10));
        frames(1);
    }
    in.mouseUp(right);
    in.keyUp(eng::gesture::kPinchModifierKey);
    frames(1);
    EXPECT_TRUE(winStarted());
    seconds(0.5f);
    EXPECT_FALSE(failed());
}

TEST_F(Level19Test, AMouseOnOneBreadMakesTheOtherVanish) {
    const glm::vec2 left = screenPointOf("bread1");
    engine().input().mouseDown(left);
    // A frame has to pass between press and release so that the finger is seen down on the bread.
    frames(1);
    engine().input().mouseUp(left);
    seconds(0.3f);
    EXPECT_FALSE(at("bread2")->activeSelf());
    EXPECT_TRUE(failed());
}

}  // namespace
