// Level 16: the drop waits for the instructions, the cover slides by tilt
// (moved by its own mover alone), a bread on the cover is taken with a tap
// and one in the hole fails.
#include "game/puzzles/level16.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody.h"
#include "game/puzzles/lv18holecover.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

// The shipped scene's drop: from the cloud to the cover takes under a second.
constexpr float kFallSeconds = 1.2f;

class Level16Test : public puzzletest::PuzzleFixture {
protected:
    game::Level16& level() { return controller<game::Level16>(); }
    eng::GameObject* bread() { return at("bread"); }
    eng::GameObject* cover() { return at("holecover"); }
    float coverX() { return cover()->transform().position().x; }
    void tilt(float x) { engine().input().setAcceleration({x, 0, -1}); }
    void tapBread() {
        auto tap = tapOn(bread());
        level().onTap(&tap);
    }
    // Slides the cover under the bread, as the child does by tilting.
    void coverTheHole() {
        glm::vec3 p = cover()->transform().position();
        p.x = bread()->transform().position().x;
        cover()->transform().setPosition(p);
    }
};

TEST_F(Level16Test, TheDropWaitsForTheInstructionsThenFiveSeconds) {
    open("level16", /*closeInstructions=*/false);
    seconds(8);
    EXPECT_FALSE(level().dropped());
    closeInstructionPanel();
    seconds(game::Level16::kDropDelaySeconds - 0.1f);
    EXPECT_FALSE(level().dropped());
    EXPECT_TRUE(bread()->getComponent<eng::Rigidbody>()->isKinematic());
    seconds(0.2f);
    EXPECT_TRUE(level().dropped());
    EXPECT_FALSE(bread()->getComponent<eng::Rigidbody>()->isKinematic());
}

TEST_F(Level16Test, TappingTheBreadBeforeItLandsDoesNothingOnTheCoverItWins) {
    open("level16");
    coverTheHole();
    tapBread();  // resting on its cloud
    seconds(game::Level16::kDropDelaySeconds + 0.2f);
    ASSERT_TRUE(level().dropped());
    tapBread();  // falling
    EXPECT_FALSE(winStarted());
    seconds(kFallSeconds);
    ASSERT_TRUE(level().canpick) << "landed on the cover";
    EXPECT_FALSE(failed());
    const glm::vec3 b = bread()->transform().position();
    EXPECT_NEAR(b.x, coverX(), 1e-4f) << "set on the middle of the cover";
    EXPECT_GT(b.y, cover()->transform().position().y);
    EXPECT_TRUE(bread()->getComponent<eng::Rigidbody>()->isKinematic());
    EXPECT_FALSE(bread()->getComponent<eng::Collider3D>()->isTrigger()) << "solid now, to be tapped";
    seconds(1);
    EXPECT_NEAR(bread()->transform().position().y, b.y, 1e-4f) << "it stays on the cover";
    level().dropOnCover();  // touched again: not lifted again
    EXPECT_NEAR(bread()->transform().position().y, b.y, 1e-4f);
    level().dropInHole();  // the hole no longer takes a bread that rests
    EXPECT_FALSE(failed());
    auto tap = tapOn(at("hole"));
    level().onTap(&tap);
    EXPECT_FALSE(winStarted());
    tapBread();
    EXPECT_TRUE(winStarted());
    frames(1);
    EXPECT_EQ(at("bread"), nullptr);
}

TEST_F(Level16Test, ABreadWithNoCoverUnderItFallsIntoTheHoleAndFails) {
    open("level16");
    seconds(game::Level16::kDropDelaySeconds + kFallSeconds + 0.2f);
    EXPECT_TRUE(failed());
    EXPECT_EQ(plays("gamelose"), 1);
    EXPECT_FALSE(bread()->activeSelf());
    EXPECT_FALSE(level().canpick);
}

TEST_F(Level16Test, TheCoverHasOneMoverAtATime) {
    // With its own mover the cover slides at its speed, not twice as fast;
    // without one (switched off) the controller steers it at the same pace.
    constexpr float kTilt = 0.5f;
    constexpr float kSeconds = 1;
    for (bool ownMover : {true, false}) {
        SCOPED_TRACE(ownMover ? "own mover" : "the controller's");
        open("level16");
        auto* own = cover()->getComponent<game::lv18holecover>();
        ASSERT_NE(own, nullptr);
        own->setEnabled(ownMover);
        const float speed = ownMover ? own->speed : level().speed;
        const float x = coverX();
        tilt(kTilt);
        seconds(kSeconds);
        tilt(0);
        EXPECT_NEAR(coverX() - x, kTilt * speed * kSeconds, 0.1f);
    }
}

}  // namespace
