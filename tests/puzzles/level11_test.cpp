// Level 11: tilt steers the bread (a slight tilt does nothing; neither the
// lock nor the instructions stop it, a pause does), a finger slides the
// crate sideways, and the bread in the basket wins.
#include "game/puzzles/level11.h"
#include "engine/gestures/gestures_events.h"
#include "engine/input/input.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

// Steers the bread through accelerations fed to the engine's input and slides the crate with
// hand-built drag records passed straight to the controller. The tilt tests measure travel over a
// set time, and the drag test sets ignored records against one that moves the crate. The last test
// joins the two: tilt presses the bread against the crate, a drag clears the way, and the win
// follows. A tilt stays in force until the next one is set, so later waits still run under it.
class Level11Test : public puzzletest::PuzzleFixture {
protected:
    game::Level11& level() { return controller<game::Level11>(); }
    eng::GameObject* bread() { return at("bread"); }
    eng::GameObject* crate() { return at("crate"); }
    void tilt(float x) { engine().input().setAcceleration({x, 0, -1}); }
    eng::DragEvent dragOf(eng::GameObject* o, eng::GesturePhase phase, glm::vec2 finger) {
        eng::DragEvent e;
        e.phase = phase;
        e.selection = o;
        e.screenPosition = finger;
        return e;
    }
};

TEST_F(Level11Test, ASlightTiltLeavesTheBreadStill) {
    open("level11");
    seconds(0.5f);  // settled on its stand
    for (float a : {0.1f, -0.1f, 0.06f, 0.0f}) {
        SCOPED_TRACE(a);
        // Read afresh on each pass, so the 1e-4 limit bounds the drift of one second under one
        // tilt, not the sum over the four.
        const glm::vec3 p = bread()->transform().position();
        tilt(a);
        seconds(1);
        EXPECT_NEAR(bread()->transform().position().x, p.x, 1e-4f);
        EXPECT_NEAR(bread()->transform().eulerAngles().z, 0, 1e-4f);
    }
    tilt(0.3f);
    const float x = bread()->transform().position().x;
    seconds(0.5f);
    // Travel is tilt times speed times time: half a second at 0.3 adds 0.15 of speed, give or take
    // 0.1.
    EXPECT_NEAR(bread()->transform().position().x, x + 0.3f * level().speed * 0.5f, 0.1f);
    const float lean = bread()->transform().eulerAngles().z;
    EXPECT_GT(lean, 0.1f) << "leans the way it is steered";
    EXPECT_LT(lean, 1.0f);
}

TEST_F(Level11Test, TiltIgnoresTheLockAndTheInstructionsButNotAPause) {
    open("level11", /*closeInstructions=*/false);
    seconds(0.5f);
    gd().lockGame(true, false);
    float x = bread()->transform().position().x;
    tilt(0.2f);
    seconds(0.25f);
    EXPECT_GT(bread()->transform().position().x, x + 0.3f);
    engine().time().timeScale = 0;  // what the pause button does
    // The tilt is still 0.2 here, so it is the zero time scale that has to hold the bread.
    x = bread()->transform().position().x;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(bread()->transform().position().x, x);
}

TEST_F(Level11Test, AFingerSlidesTheCrateSidewaysWhenItCounts) {
    open("level11");
    const glm::vec3 start = crate()->transform().position();
    const glm::vec2 finger{1100, 100};
    auto started = dragOf(crate(), eng::GesturePhase::Started, finger);
    level().onDrag(&started);
    auto notListed = dragOf(bread(), eng::GesturePhase::Updated, finger);
    level().onDrag(&notListed);
    level().onDrag(nullptr);
    frames(1);
    EXPECT_EQ(crate()->transform().position(), start);
    const glm::vec3 b = bread()->transform().position();
    EXPECT_NEAR(b.x, -3.8f, 0.05f) << "the bread is not among the things a finger slides";

    gd().lockGame(true, false);
    auto updated = dragOf(crate(), eng::GesturePhase::Updated, finger);
    level().onDrag(&updated);
    EXPECT_EQ(crate()->transform().position(), start) << "locked";
    gd().lockGame(false, false);
    // The record refused under the lock is sent again unchanged, so the lock is the sole
    // difference. No frame runs before the check, so the crate has to move within the call itself.
    level().onDrag(&updated);
    const glm::vec3 moved = crate()->transform().position();
    EXPECT_GT(moved.x, start.x + 3) << "follows the finger to the right";
    EXPECT_FLOAT_EQ(moved.y, start.y) << "keeps its height";
}

TEST_F(Level11Test, TheCrateBarsTheWayUntilSlidAsideThenTheBasketWins) {
    open("level11");
    tilt(1);  // a full tilt does not throw it over the crates
    seconds(3);
    const float barred = bread()->transform().position().x;
    EXPECT_LT(barred, crate()->transform().position().x) << "held up by the crates";
    EXPECT_FALSE(winStarted());
    auto away = dragOf(crate(), eng::GesturePhase::Updated, {1230, 100});
    level().onDrag(&away);
    // The full tilt set at the start still pushes, so the bread sets off by itself once the crate
    // is aside. The loop stops at the win or after 120 frames.
    for (int i = 0; i < 120 && !winStarted(); ++i) frames(1);
    ASSERT_TRUE(winStarted());
    EXPECT_FALSE(bread()->activeSelf());
    EXPECT_NE(engine().find("breadCollected"), nullptr) << "the child sees the bread taken, not vanish";
}

}  // namespace
