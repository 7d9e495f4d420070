// Level 15, counted in physics steps: the stepping here is one step a frame.
#include "game/puzzles/level15.h"
#include "engine/core/engine.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

using test::kStep;

// Taps the bread and then counts quiet physics steps, since the win depends on steps passed after
// the tenth tap. SetUp checks that the fixed step equals kStep, because the exact counts hold only
// if each frame runs one physics step. tapBread() runs a step after each tap, and that step
// belongs to the count once the tenth tap is in.
class Level15Test : public puzzletest::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        open("level15");
        ASSERT_FLOAT_EQ(engine().time().fixedDeltaTime, kStep);
    }
    game::Level15& level() { return controller<game::Level15>(); }
    void tapBread(int times) {
        for (int i = 0; i < times; ++i) {
            auto tap = tapOn(at("bread"));
            level().onTap(&tap);
            steps(1);
        }
    }
    void steps(int n) { engine().runFrames(n, kStep); }
};

TEST_F(Level15Test, TenTapsGrowTheBreadByOneHundredthTimesEachTap) {
    tapBread(10);
    const glm::vec3 s = at("bread")->transform().localScale();
    // The growth is 0.01 * (1 + 2 + ... + 10) = 0.55, which takes a scale of 1 to 1.55.
    EXPECT_NEAR(s.x, 1.55f, 1e-4);
    EXPECT_NEAR(s.y, 1.55f, 1e-4);
    EXPECT_NEAR(s.z, 11.0f, 1e-4);
    EXPECT_EQ(plays("select"), 10);
}

TEST_F(Level15Test, TenTapsThenTwoHundredQuietStepsWin) {
    tapBread(10);
    steps(game::Level15::kStepsToWin - 2);  // the tenth tap's own step counted one
    EXPECT_FALSE(winStarted());
    steps(1);
    EXPECT_TRUE(winStarted());
}

TEST_F(Level15Test, AnEleventhTapAfter199StepsBurstsTheBread) {
    tapBread(10);
    steps(game::Level15::kStepsToWin - 2);
    ASSERT_FALSE(winStarted());
    // Tapped by hand because tapBread() would also run a step, and that would be the 200th.
    auto tap = tapOn(at("bread"));
    level().onTap(&tap);
    EXPECT_TRUE(failed());
    EXPECT_FALSE(at("bread")->activeSelf());
    eng::GameObject* boom = at("explode");
    ASSERT_NE(boom, nullptr);
    const glm::vec3 expected = at("bread")->transform().position() + glm::vec3(0, 0.3f, 0);
    EXPECT_NEAR(boom->transform().position().y, expected.y, 1e-4);
    seconds(0.7f);
    EXPECT_EQ(at("explode"), nullptr);
    seconds(5);
    EXPECT_FALSE(winStarted());
}

TEST_F(Level15Test, FewerThanTenTapsNeverWin) {
    tapBread(9);
    // Three times the 200 steps that win after ten taps; timecount still at 0 shows that nine taps
    // never start the count.
    steps(600);
    EXPECT_FALSE(winStarted());
    EXPECT_EQ(level().timecount, 0);
}

}  // namespace
