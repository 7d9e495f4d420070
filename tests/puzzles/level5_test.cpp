// Level 5: the throw waits for the instructions and its random delay, a tap
// on the bread wins before or after it, and a fall fails exactly once.
#include "game/puzzles/level5.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/puzzles/bread_collect.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

class Level5Test : public puzzletest::PuzzleFixture {
protected:
    game::Level5& level() { return controller<game::Level5>(); }
    eng::GameObject* bread() { return at("bread"); }
};

TEST_F(Level5Test, ATapOnTheBreadBeforeTheThrowWins) {
    open("level5");
    ASSERT_FALSE(level().thrown());
    auto tap = tapOn(bread());
    level().onTap(&tap);
    EXPECT_FALSE(bread()->activeSelf()) << "gone for the rules at once";
    EXPECT_TRUE(winStarted());
    // What the child sees instead: the bread flies off and fades.
    eng::GameObject* flying = engine().find("breadCollected");
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getComponent<eng::SpriteRenderer>()->sprite,
              bread()->getComponent<eng::SpriteRenderer>()->sprite);
    const float y = flying->transform().position().y;
    seconds(game::BreadCollect::kSwellSeconds + game::BreadCollect::kFlySeconds * 0.5f);
    EXPECT_GT(flying->transform().position().y, y + 0.1f);
    EXPECT_LT(flying->getComponent<eng::SpriteRenderer>()->color.a, 1.0f);
    seconds(1.1f);
    EXPECT_TRUE(gd().isWin);
    EXPECT_EQ(engine().find("breadCollected"), nullptr);
}

TEST_F(Level5Test, TheThrowWaitsForTheInstructionsThenItsDelay) {
    open("level5", /*closeInstructions=*/false);
    const int delay = level().startn;
    EXPECT_GE(delay, game::Level5::kMinThrowDelaySeconds);
    EXPECT_LE(delay, game::Level5::kMaxThrowDelaySeconds);
    seconds(4);
    EXPECT_FALSE(level().thrown());
    closeInstructionPanel();
    seconds(float(delay) - 0.1f);
    EXPECT_FALSE(level().thrown());
    const glm::vec3 before = bread()->transform().position();
    seconds(0.6f);
    ASSERT_TRUE(level().thrown());
    const glm::vec3 after = bread()->transform().position();
    EXPECT_GT(after.x, before.x + 0.5f);  // thrown up and to the right
    EXPECT_GT(after.y, before.y + 0.5f);
}

TEST_F(Level5Test, ATapInFlightWinsAndOtherTapsDoNothing) {
    open("level5");
    seconds(float(level().startn) + 0.3f);
    ASSERT_TRUE(level().thrown());
    auto other = tapOn(at("Table"));
    level().onTap(&other);
    level().onTap(nullptr);  // no gesture record
    EXPECT_FALSE(winStarted());
    auto tap = tapOn(bread());
    level().onTap(&tap);
    EXPECT_TRUE(winStarted());
}

TEST_F(Level5Test, ABreadBelowTheLineFailsOnce) {
    open("level5");
    seconds(float(level().startn) + 4);
    EXPECT_LT(bread()->transform().position().y, game::Level5::kFallLineY);
    EXPECT_TRUE(failed());
    EXPECT_EQ(plays("gamelose"), 1);
    // Locked now: a late tap does not turn the fall into a win.
    auto tap = tapOn(bread());
    level().onTap(&tap);
    EXPECT_FALSE(winStarted());
}

}  // namespace
