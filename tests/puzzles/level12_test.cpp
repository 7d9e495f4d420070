// Level 12: the mark fades from the closing of the instructions; the door
// opens once, and only on the mark while the mark still shows does it let
// the bread out.
#include "game/puzzles/level12.h"
#include "engine/core/engine.h"
#include "engine/render/components/sprite_renderer.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

using game::Level12;

using test::kStep;
// From full opacity the mark drops below the visible alpha on this step.
constexpr int kStepsUntilTheMarkIsGone = 330;

class Level12Test : public puzzletest::PuzzleFixture {
protected:
    Level12& level() { return controller<Level12>(); }
    void steps(int n) { engine().runFrames(n, kStep); }
    float markAlpha() { return at("doorMark")->getComponent<eng::SpriteRenderer>()->color.a; }
    // Where the drag would leave it: offset along x from the mark.
    void placeDoor(float offsetFromMark) {
        eng::GameObject* door = at("door");
        glm::vec3 p = door->transform().position();
        p.x = at("doorMark")->transform().position().x + offsetFromMark;
        door->transform().setPosition(p);
    }
    void tapDoor() {
        auto e = tapOn(at("door"));
        level().onTap(&e);
    }
    bool breadOut() {
        eng::GameObject* bread = at("bread");
        const glm::vec3 expected = at("door")->transform().position() + Level12::kBreadFromDoor;
        return bread && glm::length(bread->transform().position() - expected) < 1e-4f;
    }
};

TEST_F(Level12Test, TheMarkFadesOnlyOnceTheInstructionsAreClosed) {
    open("level12", /*closeInstructions=*/false);
    steps(400);
    EXPECT_FLOAT_EQ(markAlpha(), 1);
    closeInstructionPanel();
    steps(100);
    EXPECT_NEAR(markAlpha(), 1 - 100 * Level12::kFadePerStep, 1e-3);
}

struct Opening {
    const char* name;
    bool slid;  // else opened where it stands at the start
    float offsetFromMark;
    int stepsBefore;  // physics steps since the instructions closed
    bool breadComesOut;
};

class Level12Opening : public Level12Test, public ::testing::WithParamInterface<Opening> {};

TEST_P(Level12Opening, OpensOntoTheBreadOnlyOnTheMarkWhileItShows) {
    open("level12");
    const Opening& o = GetParam();
    steps(o.stepsBefore);
    if (o.slid) placeDoor(o.offsetFromMark);
    tapDoor();
    EXPECT_EQ(plays("kata"), 1);
    EXPECT_FALSE(at("door/door1")->activeSelf());
    EXPECT_TRUE(at("door/door2")->activeSelf());
    EXPECT_EQ(breadOut(), o.breadComesOut);
    EXPECT_EQ(failed(), !o.breadComesOut);
}

INSTANTIATE_TEST_SUITE_P(
    Doors, Level12Opening,
    ::testing::Values(Opening{"OnTheMarkAtOnce", true, 0, 0, true}, Opening{"JustInsideTheMark", true, 0.09f, 0, true},
                      Opening{"JustOffTheMark", true, 0.11f, 0, false}, Opening{"LeftOfTheMark", true, -0.5f, 0, false},
                      Opening{"WhereItStands", false, 0, 0, false},
                      Opening{"OnTheMarkOnTheLastStepItShows", true, 0, kStepsUntilTheMarkIsGone - 1, true},
                      Opening{"OnTheMarkOnceItIsGone", true, 0, kStepsUntilTheMarkIsGone, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Level12Test, ASecondTapOnTheDoorIsSilentAndDecidesNothing) {
    open("level12");
    placeDoor(0);
    tapDoor();
    ASSERT_TRUE(breadOut());
    placeDoor(2);  // slid away afterwards: reopening there would fail if it counted
    tapDoor();
    EXPECT_EQ(plays("kata"), 1);
    EXPECT_FALSE(failed());
    auto e = tapOn(at("bread"));
    level().onTap(&e);
    EXPECT_TRUE(winStarted());
    EXPECT_EQ(at("bread"), nullptr);
}

}  // namespace
