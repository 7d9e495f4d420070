// Level 14: the mouse comes out two seconds after the instructions close; a
// finger held on the bread for 200 steps wins, lifting it starts the count
// again, and a mouse that reaches the bread carries it off.
#include "game/puzzles/level14.h"
#include "engine/core/engine.h"
#include "engine/render/components/sprite_renderer.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

using game::Level14;

using test::kStep;

// Plays the race between a held finger and the running mouse, with hover records passed to the
// controller and time advanced in frames of one kStep. Once the wait is over the mouse runs left;
// an Enter on the bread halts it and lets holdtime grow until the win, while an Exit clears the
// count and sets the mouse running again. If the mouse gets there first, isCatch is set, the bread
// becomes its child and a finger no longer helps. Tests that need the mouse running call
// untilTheMouseIsOut() first.
class Level14Test : public puzzletest::PuzzleFixture {
protected:
    Level14& level() { return controller<Level14>(); }
    void steps(int n) { engine().runFrames(n, kStep); }
    void finger(eng::HoverPhase phase, const char* on = "bread") {
        eng::FingerHoverEvent e;
        e.phase = phase;
        e.selection = at(on);
        level().onFingerHover(&e);
    }
    // Waits 0.05 s past the delay so that frame rounding cannot leave the mouse inside. A failed
    // ASSERT_TRUE returns from this helper alone; the calling test carries on.
    void untilTheMouseIsOut() {
        seconds(Level14::kWaitSeconds + 0.05f);
        ASSERT_TRUE(level().started);
    }
    float mouseX() { return at("mouse")->transform().position().x; }
    bool idleShown() { return at("mouse/mouseidle")->getComponent<eng::SpriteRenderer>()->enabled(); }
};

TEST_F(Level14Test, TheMouseComesOutTwoSecondsAfterTheInstructionsClose) {
    open("level14", /*closeInstructions=*/false);
    // Longer than the whole wait, so a delay counted from the opening of the level would already
    // have brought the mouse out.
    seconds(5);
    EXPECT_FALSE(at("mouse")->activeSelf());
    closeInstructionPanel();
    seconds(Level14::kWaitSeconds - 0.1f);
    EXPECT_FALSE(at("mouse")->activeSelf());
    seconds(0.15f);
    EXPECT_TRUE(at("mouse")->activeSelf());
    const float x = mouseX();
    steps(10);
    EXPECT_NEAR(mouseX(), x + 10 * Level14::kRunPerStep.x, 1e-4) << "runs left while no finger is on the bread";
}

TEST_F(Level14Test, HoldingFor199StepsAndLettingGoStartsTheCountAgain) {
    open("level14");
    untilTheMouseIsOut();
    finger(eng::HoverPhase::Enter);
    steps(1);
    const float stopped = mouseX();
    // The step before this already counted one, so with 200 to win this makes 1 + 198 = 199, one
    // short.
    steps(Level14::kHoldStepsToWin - 2);
    EXPECT_EQ(level().holdtime, Level14::kHoldStepsToWin - 1);
    EXPECT_FLOAT_EQ(mouseX(), stopped) << "a finger on the bread stops the mouse";
    EXPECT_TRUE(idleShown());
    finger(eng::HoverPhase::Exit);  // the finger slides off the bread
    steps(1);
    EXPECT_EQ(level().holdtime, 0);
    EXPECT_FALSE(idleShown());
    EXPECT_LT(mouseX(), stopped);
    finger(eng::HoverPhase::Enter);
    // Another 199 held steps bring the total over both holds to 398, so a count that survived the
    // Exit would have won by now.
    steps(Level14::kHoldStepsToWin - 1);
    EXPECT_FALSE(winStarted());
    steps(1);
    EXPECT_TRUE(winStarted());
    EXPECT_FALSE(level().started);
    EXPECT_FALSE(idleShown());
    EXPECT_EQ(at("mouse")->transform().localScale(), glm::vec3(-1, 1, 1)) << "turned round";
    seconds(Level14::kRunOffSeconds + 0.1f);
    EXPECT_NEAR(mouseX(), at("gameContainer")->transform().position().x + Level14::kRunOffDistance, 1e-3);
}

TEST_F(Level14Test, AFingerOnAnythingElseDoesNotStopTheMouse) {
    open("level14");
    untilTheMouseIsOut();
    finger(eng::HoverPhase::Enter, "mouse");
    const float x = mouseX();
    steps(5);
    EXPECT_LT(mouseX(), x);
    EXPECT_FALSE(level().onTouching);
}

TEST_F(Level14Test, TheMouseThatReachesTheBreadCarriesItOffAndTheLevelFails) {
    open("level14");
    untilTheMouseIsOut();
    for (int i = 0; i < 1000 && !level().isCatch; ++i) steps(1);
    ASSERT_TRUE(level().isCatch) << "the trigger at the mouse's nose met the bread";
    EXPECT_EQ(at("bread")->parent(), at("mouse"));
    finger(eng::HoverPhase::Enter);  // too late: a caught bread is not held back
    const float x = mouseX();
    steps(5);
    EXPECT_LT(mouseX(), x);
    // Being caught is not yet the failure: that comes when the bread, moving along as the mouse's
    // child, has passed kCarriedOffX.
    EXPECT_FALSE(failed());
    for (int i = 0; i < 1000 && !failed(); ++i) steps(1);
    EXPECT_TRUE(failed());
    EXPECT_LT(at("bread")->transform().position().x, Level14::kCarriedOffX);
    EXPECT_FALSE(winStarted());
}

}  // namespace
