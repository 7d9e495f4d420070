// Level 13: twelve knocks break the wall and show the real bread; the bread
// in view is a stone in disguise.
#include "game/puzzles/level13.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

class Level13Test : public puzzletest::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        open("level13");
    }
    game::Level13& level() { return controller<game::Level13>(); }
    void knock(int times) {
        for (int i = 0; i < times; ++i) {
            auto tap = tapOn(at("wall"));
            level().onTap(&tap);
            frames(1);
        }
    }
};

TEST_F(Level13Test, ElevenKnocksChangeNothingInView) {
    knock(11);
    EXPECT_EQ(level().n, 11);
    ASSERT_NE(at("wall"), nullptr);
    EXPECT_TRUE(at("wall")->activeSelf());
    EXPECT_FALSE(at("bread")->activeSelf());
    EXPECT_FALSE(at("wallhole")->activeSelf());
    EXPECT_EQ(plays("break"), 0);
}

TEST_F(Level13Test, TheTwelfthKnockBreaksTheWallAndLaterKnocksDoNothing) {
    knock(12);
    EXPECT_EQ(at("wall"), nullptr);
    EXPECT_TRUE(at("wallhole")->activeSelf());
    EXPECT_TRUE(at("bread")->activeSelf());
    EXPECT_EQ(plays("break"), 1);
    auto stale = tapOn(nullptr);  // where the wall was
    level().onTap(&stale);
    EXPECT_EQ(level().n, 12);
    EXPECT_EQ(plays("break"), 1);
    auto tap = tapOn(at("bread"));
    level().onTap(&tap);
    EXPECT_TRUE(winStarted());
    frames(1);
    EXPECT_EQ(at("bread"), nullptr);
}

TEST_F(Level13Test, TheFakeBreadTurnsToStoneAndFails) {
    auto tap = tapOn(at("breadfake"));
    level().onTap(&tap);
    EXPECT_FALSE(at("breadfake")->activeSelf());
    EXPECT_TRUE(at("stone")->activeSelf());
    EXPECT_TRUE(failed());
    // Locked now: the wall no longer counts.
    knock(12);
    EXPECT_EQ(level().n, 0);
}

}  // namespace
