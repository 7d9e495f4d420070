// Level 17: three seconds of light once the instructions close, three of
// darkness in which taps take breads away, then the verdict.
#include "game/puzzles/level17.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

// Follows the level from light to darkness to verdict by letting time run and tapping breads by
// spot number. A tap in the light swings the bread and leaves it there, a tap while isblack is set
// removes it, and the breads left when the light returns decide the result. The frame run after
// each tap lets a removal take effect before breadsLeft() looks for the breads.
class Level17Test : public puzzletest::PuzzleFixture {
protected:
    game::Level17& level() { return controller<game::Level17>(); }
    void tapBread(int spot) {
        auto tap = tapOn(at("spot" + std::to_string(spot) + "/bread"));
        level().onTap(&tap);
        frames(1);
    }
    int breadsLeft() {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += at("spot" + std::to_string(i) + "/bread") ? 1 : 0;
        return n;
    }
};

TEST_F(Level17Test, TheLightLastsFromTheClosingOfTheInstructions) {
    open("level17", /*closeInstructions=*/false);
    seconds(5);
    EXPECT_FALSE(level().isblack);
    closeInstructionPanel();
    seconds(2.9f);
    EXPECT_FALSE(level().isblack);
    seconds(0.2f);
    EXPECT_TRUE(level().isblack);
    EXPECT_TRUE(at("black")->activeSelf());
}

TEST_F(Level17Test, TapsInTheLightOnlyNudgeTapsInTheDarkTakeBreadsAway) {
    open("level17");
    eng::GameObject* bread = at("spot1/bread");
    const glm::vec3 rest = bread->transform().localEulerAngles();
    tapBread(1);
    EXPECT_EQ(breadsLeft(), 3);
    seconds(0.05f);
    EXPECT_GT(std::abs(bread->transform().localEulerAngles().z - rest.z), 1.0f) << "the child sees the tap land";
    // If the second swing took the tilted angle as its rest, the bread would end up crooked and
    // miss the check below.
    tapBread(1);  // a second tap mid-swing starts from rest again
    seconds(game::Level17::kNudgeSeconds + 0.05f);
    EXPECT_NEAR(bread->transform().localEulerAngles().z, rest.z, 0.01f) << "and the bread is back in its place";
    seconds(3.1f);
    ASSERT_TRUE(level().isblack);
    tapBread(1);
    tapBread(2);
    tapBread(3);
    EXPECT_EQ(breadsLeft(), 0);
    seconds(3);
    EXPECT_FALSE(at("black")->activeSelf());
    EXPECT_TRUE(winStarted());
}

TEST_F(Level17Test, OneBreadLeftWhenTheLightReturnsFails) {
    open("level17");
    seconds(3.1f);
    tapBread(1);
    tapBread(3);
    // 3.1 s plus 3 s is 6.1 s, just past the six seconds of light and darkness together, so the
    // verdict is in.
    seconds(3);
    EXPECT_EQ(breadsLeft(), 1);
    EXPECT_TRUE(failed());
    EXPECT_FALSE(winStarted());
}

}  // namespace
