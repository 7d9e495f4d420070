// Level 21: the saw machine comes down once the instructions close; a pinch
// moves the poles by its direction alone; a blade that meets a pole blows
// the bread up, and once the machine is below the bread a tap takes it.
// The spinning saw on the machine whirs once and turns every step.
#include "game/puzzles/level21.h"
#include "engine/core/engine.h"
#include "game/puzzles/saw28.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

using game::Level21;

using test::kStep;

// Gestures go straight to the controller's onPinch and onTap, so no touch input has to be
// simulated, and time moves only through steps(). Positions are read afresh by scene path on each
// call, so a test can compare values from before and after a run of steps.
class Level21Test : public puzzletest::PuzzleFixture {
protected:
    Level21& level() { return controller<Level21>(); }
    void steps(int n) { engine().runFrames(n, kStep); }
    void pinch(eng::GesturePhase phase, float delta = 0) {
        eng::PinchEvent e;
        e.phase = phase;
        e.delta = delta;
        level().onPinch(&e);
    }
    void tapBread() {
        auto e = tapOn(at("bread"));
        level().onTap(&e);
    }
    float x(const char* o) { return at(o)->transform().position().x; }
    float deviceY() { return at("sawDevice")->transform().position().y; }
    float bladeTurn() { return at("sawDevice/saw1")->transform().localEulerAngles().z; }
    // The Started phase has to come first, since updates outside a pinch are ignored. The size 3
    // carries no weight: 20 updates at 0.1 each can take each pole up to 2 units outward.
    void spreadThePoles() {
        pinch(eng::GesturePhase::Started);
        for (int i = 0; i < 20; ++i) pinch(eng::GesturePhase::Updated, 3);
        pinch(eng::GesturePhase::Ended);
    }
};

struct PinchCase {
    const char* name;
    float delta;
    // World units along x for a single update, signed: -0.1 sends pole1 left and pole2 right.
    float pole1Moves;  // pole2 moves the other way
};

class Level21Pinch : public Level21Test, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(Level21Pinch, AnUpdateMovesThePolesByItsDirectionOnly) {
    open("level21");
    const float p1 = x("pole1"), p2 = x("pole2");
    pinch(eng::GesturePhase::Started);
    pinch(eng::GesturePhase::Updated, GetParam().delta);
    EXPECT_NEAR(x("pole1"), p1 + GetParam().pole1Moves, 1e-5);
    EXPECT_NEAR(x("pole2"), p2 - GetParam().pole1Moves, 1e-5);
}

// The deltas differ widely in size, 40 against -0.5, yet expect the same 0.1 step, which shows
// that only the sign counts. Zero falls on the apart side.
INSTANTIATE_TEST_SUITE_P(Deltas, Level21Pinch,
                         ::testing::Values(PinchCase{"Apart", 40, -0.1f}, PinchCase{"StillCountsAsApart", 0, -0.1f},
                                           PinchCase{"Together", -0.5f, 0.1f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Level21Test, UpdatesOutsideAPinchMoveNothing) {
    open("level21");
    const float p1 = x("pole1");
    pinch(eng::GesturePhase::Updated, 10);  // no start seen
    pinch(eng::GesturePhase::Started);
    pinch(eng::GesturePhase::Ended);
    pinch(eng::GesturePhase::Updated, 10);
    level().onPinch(nullptr);
    EXPECT_FLOAT_EQ(x("pole1"), p1);
}

TEST_F(Level21Test, TheMachineWaitsForTheInstructionsThenComesDownAndStopsBelowTheBread) {
    open("level21", /*closeInstructions=*/false);
    const float top = deviceY();
    steps(100);
    EXPECT_FLOAT_EQ(deviceY(), top);
    closeInstructionPanel();
    // Without this the blades would reach the poles on the way down and the level would fail
    // before the bread can be picked.
    spreadThePoles();
    steps(250);
    // One unit in 250 steps is 0.004 a step.
    EXPECT_NEAR(deviceY(), top - 1, 1e-3) << "250 steps per unit of descent";
    tapBread();
    EXPECT_FALSE(winStarted()) << "not before the machine has passed the bread";
    // The cap turns a machine that never arrives into a failed assertion instead of an endless
    // loop; at 0.004 a step, 2000 steps allow 8 units of descent.
    for (int i = 0; i < 2000 && !level().canpick; ++i) steps(1);
    ASSERT_TRUE(level().canpick);
    EXPECT_LT(deviceY(), at("bread")->transform().position().y);
    const float stoppedY = deviceY(), stoppedTurn = bladeTurn();
    steps(50);
    EXPECT_FLOAT_EQ(deviceY(), stoppedY);
    EXPECT_FLOAT_EQ(bladeTurn(), stoppedTurn) << "the blades stop with the machine";
    EXPECT_FALSE(failed()) << "the poles were out of the blades' way";
    tapBread();
    EXPECT_TRUE(winStarted());
    EXPECT_FALSE(at("bread")->activeSelf());
}

TEST_F(Level21Test, ABladeThatMeetsAPoleBlowsTheBreadUp) {
    open("level21");
    // No pinch is sent here, so the poles stand where the scene puts them, in the path of the
    // blades.
    for (int i = 0; i < 2000 && !failed(); ++i) steps(1);
    ASSERT_TRUE(failed());
    EXPECT_FALSE(level().canpick) << "the blades reach the poles before the machine passes the bread";
    EXPECT_FALSE(at("bread")->activeSelf());
    const glm::vec3 boom = at("explode")->transform().position();
    // The bread is inactive by now, but at() falls back to a search that includes inactive
    // objects, so its position can still be read.
    EXPECT_NEAR(boom.y, at("bread")->transform().position().y + 0.3f, 1e-4);
}

TEST_F(Level21Test, TheSpinningSawWhirsOnceAndTurnsOneWayOrTheOther) {
    open("level21");
    EXPECT_EQ(plays("saw"), 1);
    eng::GameObject* motor = at("sawDevice/motorSaw");
    ASSERT_NE(motor, nullptr);
    ASSERT_NE(motor->getComponent<game::saw28>(), nullptr);
    const float turn = motor->transform().localEulerAngles().z;
    steps(2);
    EXPECT_NEAR(motor->transform().localEulerAngles().z, turn + 2 * game::saw28::kDegreesPerStep, 1e-3);
    // The direction depends on the object's name, and the change takes effect while the saw is
    // running. Two steps forward and then three back leave it one step behind the start: 2 - 3 =
    // -1. The pointer is kept because the old path no longer finds the renamed object.
    motor->setName("doorl");
    steps(3);
    EXPECT_NEAR(motor->transform().localEulerAngles().z, turn - game::saw28::kDegreesPerStep, 1e-3);
}

}  // namespace
