// Level 6: the clock moves an hour per bomb tap, one turn at a time, wraps
// after twelve, and the bread is safe only at six.
#include "game/puzzles/level6.h"
#include "engine/core/engine.h"
#include "tests/puzzles/puzzle_fixture.h"

#include <cmath>

namespace {

constexpr float kTurnSeconds = 1.05f;  // minute hand's full turn, then the hour moves on

class Level6Test : public puzzletest::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        open("level6");
    }
    game::Level6& level() { return controller<game::Level6>(); }
    void tapObject(const std::string& name) {
        auto tap = tapOn(at(name));
        level().onTap(&tap);
    }
    // Taps the bomb and lets the hands finish before the next tap.
    void advanceHours(int hours) {
        for (int i = 0; i < hours; ++i) {
            tapObject("timeBomb");
            seconds(kTurnSeconds + 0.5f);
        }
    }
    // The hour hand's angle on the dial, 0..360 clockwise from twelve.
    float hourHandDegrees() {
        float z = at("Clock/hourHand")->transform().eulerAngles().z;
        float clockwise = std::fmod(-z, 360.0f);
        return clockwise < -0.01f ? clockwise + 360 : clockwise;
    }
};

TEST_F(Level6Test, TheBreadAtTwelveSetsOffTheBomb) {
    tapObject("bread");
    EXPECT_TRUE(failed());
    EXPECT_EQ(plays("explosion"), 1);
    EXPECT_FALSE(at("bread")->activeSelf());
    frames(1);
    EXPECT_EQ(at("timeBomb"), nullptr);
    ASSERT_NE(engine().find("explode"), nullptr);  // the template's instance
    seconds(2.1f);
    EXPECT_EQ(engine().find("explode"), nullptr);
}

TEST_F(Level6Test, SixBombTapsThenTheBreadWins) {
    advanceHours(6);
    EXPECT_EQ(level().cHour, 6);
    EXPECT_NEAR(hourHandDegrees(), 180, 0.5);
    tapObject("bread");
    EXPECT_TRUE(winStarted());
    EXPECT_FALSE(failed());
    EXPECT_EQ(plays("explosion"), 0);
}

TEST_F(Level6Test, ASeventhTapGoesToSevenAndTheBreadFails) {
    advanceHours(7);
    EXPECT_EQ(level().cHour, 7);
    tapObject("bread");
    EXPECT_TRUE(failed());
    EXPECT_FALSE(winStarted());
}

TEST_F(Level6Test, AfterTwelveTheClockShowsOne) {
    advanceHours(13);
    EXPECT_EQ(level().cHour, 1);
    EXPECT_NEAR(hourHandDegrees(), 30, 0.5);
}

TEST_F(Level6Test, BombTapsWhileTheHandsTurnAreIgnored) {
    tapObject("timeBomb");
    EXPECT_TRUE(level().islock);
    seconds(0.3f);
    tapObject("timeBomb");
    seconds(0.5f);
    tapObject("timeBomb");
    seconds(kTurnSeconds);
    EXPECT_EQ(level().cHour, 1);
    EXPECT_FALSE(level().islock);
}

TEST_F(Level6Test, ABreadTapDuringTheLastTurnToSixWins) {
    advanceHours(5);
    tapObject("timeBomb");
    seconds(kTurnSeconds);  // the minute hand is round; the hour hand is on its way to six
    ASSERT_EQ(level().cHour, 6);
    ASSERT_LT(hourHandDegrees(), 179.0f);
    tapObject("bread");
    EXPECT_TRUE(winStarted());
    EXPECT_FALSE(failed());
}

}  // namespace
