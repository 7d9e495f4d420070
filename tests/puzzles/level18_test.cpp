// Level 18: each rub over the skull takes 0.004 of its alpha; the bread is
// safe at 0.01 or less.
#include "game/puzzles/level18.h"
#include "engine/render/components/sprite_renderer.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

// Rubs the skull by sending motion records straight to the controller and then takes the bread to
// see which way the level ends. Each record counts by itself, with no frame between them, so the
// tests can stop at an exact alpha. Two limits matter: kSafeAlpha decides whether the bread is
// safe, and a later one switches the sprite off.
class Level18Test : public puzzletest::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        open("level18");
    }
    game::Level18& level() { return controller<game::Level18>(); }
    eng::SpriteRenderer& skullSprite() { return *at("skull")->getComponent<eng::SpriteRenderer>(); }
    void rub(int events, eng::GesturePhase phase = eng::GesturePhase::Updated, const char* over = "skull") {
        eng::FingerMotionEvent e;
        e.phase = phase;
        e.selection = at(over);
        for (int i = 0; i < events; ++i) level().onFingerMotion(&e);
    }
    void tapBread() {
        auto tap = tapOn(at("bread"));
        level().onTap(&tap);
        frames(1);
    }
};

TEST_F(Level18Test, TakingTheBreadWithoutRubbingFailsWithPuke) {
    tapBread();
    EXPECT_TRUE(failed());
    EXPECT_EQ(plays("puke"), 1);
    EXPECT_EQ(at("bread"), nullptr);
}

TEST_F(Level18Test, OnlyUpdatedMotionOverTheSkullRubs) {
    rub(10, eng::GesturePhase::Started);
    rub(10, eng::GesturePhase::Ended);
    rub(10, eng::GesturePhase::Updated, "bread");
    level().onFingerMotion(nullptr);
    // Had the ten Started records alone counted, alpha would be 1 - 10 * 0.004 = 0.96.
    EXPECT_FLOAT_EQ(skullSprite().color.a, 1.0f);
}

TEST_F(Level18Test, After247RubsTheSkullStillShowsAndTheBreadFails) {
    // 1 - 247 * 0.004 = 0.012, still above the limit of 0.01; one more rub gives 0.008.
    rub(247);
    EXPECT_GT(skullSprite().color.a, game::Level18::kSafeAlpha);
    tapBread();
    EXPECT_TRUE(failed());
    EXPECT_EQ(at("bread"), nullptr);  // taken in either case
}

TEST_F(Level18Test, The248thRubMakesTheBreadSafe) {
    rub(248);
    EXPECT_LE(skullSprite().color.a, game::Level18::kSafeAlpha);
    EXPECT_TRUE(skullSprite().enabled());
    tapBread();
    EXPECT_TRUE(winStarted());
    EXPECT_FALSE(failed());
    EXPECT_EQ(plays("puke"), 0);
}

TEST_F(Level18Test, The250thRubSwitchesTheSkullOff) {
    // Alpha is about 0.004 here, already safe but still drawn; the next rub brings it down to
    // nothing.
    rub(249);
    EXPECT_TRUE(skullSprite().enabled());
    rub(1);
    EXPECT_FALSE(skullSprite().enabled());
}

}  // namespace
