// Level 9: the drop waits for the instructions and 3 s, the hand strikes
// once (a second tap does nothing, even once it is back), a strike that
// meets the bread catches it and one that misses lets it fall and fail.
#include "game/puzzles/level9.h"
#include "engine/physics3d/rigidbody.h"
#include "tests/puzzles/puzzle_fixture.h"

#include <cmath>
#include <ostream>
#include <string>

namespace {

class Level9Test : public puzzletest::PuzzleFixture {
protected:
    game::Level9& level() { return controller<game::Level9>(); }
    eng::GameObject* hand() { return at("hand"); }
    eng::GameObject* bread() { return at("bread"); }
    void tapTouchArea() {
        auto e = tapOn(at("touchArea"));
        level().onTap(&e);
    }
};

TEST_F(Level9Test, TheBreadFallsThreeSecondsAfterTheInstructionsClose) {
    open("level9", /*closeInstructions=*/false);
    seconds(5);
    EXPECT_FALSE(level().dropped());
    closeInstructionPanel();
    seconds(game::Level9::kDropDelaySeconds - 0.1f);
    EXPECT_FALSE(level().dropped());
    seconds(0.2f);
    EXPECT_TRUE(level().dropped());
    EXPECT_FALSE(bread()->getComponent<eng::Rigidbody>()->isKinematic());
}

TEST_F(Level9Test, TheHandStrikesOnceOutAndBack) {
    open("level9");
    const float x = hand()->transform().position().x;
    auto onBread = tapOn(bread());
    level().onTap(&onBread);  // only the touch area strikes
    EXPECT_FALSE(level().locker);
    tapTouchArea();
    EXPECT_TRUE(level().locker);
    float reach = x;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        reach = std::min(reach, hand()->transform().position().x);
        if (i == 5) tapTouchArea();  // while it strikes
    }
    EXPECT_NEAR(reach, x - game::Level9::kStrikeDistance, 0.02f);
    seconds(game::Level9::kReturnSeconds);
    EXPECT_NEAR(hand()->transform().position().x, x, 1e-3f);
    tapTouchArea();  // once it is back
    seconds(0.1f);
    EXPECT_NEAR(hand()->transform().position().x, x, 1e-3f) << "a second tap does nothing";
}

// Taps timed from the drop: the strike lasts 0.2 s and the return 1 s.
struct Timing {
    float afterDrop;  // seconds; negative: before it
    bool catches;
};

void PrintTo(const Timing& t, std::ostream* os) { *os << t.afterDrop << " s after the drop"; }

class Level9Timing : public Level9Test, public ::testing::WithParamInterface<Timing> {};

TEST_P(Level9Timing, AStrikeThatMeetsTheBreadCatchesItElseItFalls) {
    open("level9");
    const float dropAt = game::Level9::kDropDelaySeconds;
    if (GetParam().afterDrop < 0) {
        seconds(dropAt + GetParam().afterDrop);
        tapTouchArea();
        seconds(-GetParam().afterDrop + 0.02f);
    } else {
        seconds(dropAt + 0.02f);
        ASSERT_TRUE(level().dropped());
        seconds(GetParam().afterDrop);
        tapTouchArea();
    }
    seconds(2.5f);
    if (GetParam().catches) {
        EXPECT_TRUE(winStarted());
        EXPECT_FALSE(failed());
        EXPECT_EQ(bread()->transform().parent(), &hand()->transform());
        EXPECT_TRUE(bread()->getComponent<eng::Rigidbody>()->isKinematic());
    } else {
        EXPECT_FALSE(winStarted());
        EXPECT_TRUE(failed());
        EXPECT_EQ(plays("gamelose"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Taps, Level9Timing,
    ::testing::Values(Timing{-1.5f, false}, Timing{0.2f, true}, Timing{0.4f, true}, Timing{1.0f, false}),
    [](const auto& p) {
        const int tenths = int(std::lround(p.param.afterDrop * 10));
        return (tenths < 0 ? "Before" + std::to_string(-tenths) : "After" + std::to_string(tenths)) + "Tenths";
    });

}  // namespace
