// The puzzle helpers: the horizontal finger drag, the explosion and its puff,
// and the gesture rule shared by every controller.
#include "engine/core/engine.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/puzzles/explode_puff.h"
#include "game/puzzles/explosion_effect.h"
#include "game/puzzles/horizontal_drag.h"
#include "game/puzzles/puzzle_rules.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

// The default view: 72 pixels a world unit, the origin at the screen's centre.
glm::vec2 screenOf(glm::vec2 world) { return glm::vec2(640, 360) + world * 72.0f; }

class PuzzleHelpers : public puzzletest::PuzzleFixture {};

TEST_F(PuzzleHelpers, TheDragMovesTheSelectedListedObjectSidewaysOnly) {
    eng::GameObject* cup = make("cup");
    eng::GameObject* other = make("other");
    cup->transform().setPosition({1, 2, 0});
    // Listed and in the same place as the cup but not selected, so any movement here would mean
    // that selection was ignored.
    other->transform().setPosition({1, 2, 0});
    const std::vector<eng::Handle<eng::GameObject>> list{cup, other};
    eng::DragEvent e;
    e.selection = cup;
    // Both coordinates differ from the cup's, so the later check can show that x follows the
    // finger while y does not. In pixels this is (856, 288).
    e.screenPosition = screenOf({3, -1});
    // The first and last phases move nothing and report 0; only an update moves the cup.
    for (auto phase : {eng::GesturePhase::Started, eng::GesturePhase::Ended}) {
        e.phase = phase;
        EXPECT_EQ(game::HorizontalDrag::apply(&e, list), 0);
    }
    EXPECT_EQ(game::HorizontalDrag::apply(nullptr, list), 0);
    EXPECT_FLOAT_EQ(cup->transform().position().x, 1);
    e.phase = eng::GesturePhase::Updated;
    EXPECT_EQ(game::HorizontalDrag::apply(&e, list), 1);
    EXPECT_NEAR(cup->transform().position().x, 3, 1e-3);
    EXPECT_NEAR(cup->transform().position().y, 2, 1e-3);  // keeps its height on screen
    EXPECT_FLOAT_EQ(other->transform().position().x, 1);
    // The phase is still Updated, so it is the missing list entry alone that stops this drag.
    e.selection = make("unlisted");
    EXPECT_EQ(game::HorizontalDrag::apply(&e, list), 0);
}

TEST_F(PuzzleHelpers, TheExplosionJumpsAboveTheBreadPuffsAndIsGone) {
    loadScene(R"({"objects": [{"template": "EXPLODE", "name": "explode",
        "overrides": {"": {"components": {"ExplodePuff": {"playOnStart": false}, "SpriteRenderer": {"color": [1, 1, 1, 0]}}}}},
        {"name": "bread", "position": [2, -1, 0]}]})");
    // One frame runs with the puff told not to start by itself, so what follows comes from the
    // play call.
    frames(1);
    eng::GameObject* boom = game::ExplosionEffect::play(engine(), at("bread"));
    ASSERT_NE(boom, nullptr);
    // The bread is at y = -1, so the explosion appears 0.3 above it and at the same x.
    EXPECT_NEAR(boom->transform().position().y, -0.7f, 1e-5);
    EXPECT_NEAR(boom->transform().position().x, 2, 1e-5);
    auto* puff = boom->getComponent<game::ExplodePuff>();
    EXPECT_TRUE(puff->played());
    auto* sprite = boom->getComponent<eng::SpriteRenderer>();
    seconds(0.3f);
    EXPECT_GT(sprite->color.a, 0.5f);  // shown while it swells
    EXPECT_GT(boom->transform().localScale().x, game::ExplodePuff::kStartScale);
    seconds(0.35f);
    // Looked up by name, because about 0.65 s after the start the object is gone and the pointers
    // taken above must not be used.
    EXPECT_EQ(engine().find("explode"), nullptr);
}

TEST_F(PuzzleHelpers, AnExplosionWithoutItsObjectIsLoggedAndSkipped) {
    // No scene is loaded here, so the effect has nothing to play; it must return null and log the
    // reason.
    EXPECT_EQ(game::ExplosionEffect::play(engine(), nullptr), nullptr);
    EXPECT_TRUE(log.contains("no 'explode' object"));
}

TEST_F(PuzzleHelpers, GesturesCountOnlyWithARecordAndNoLock) {
    eng::TapEvent e;
    EXPECT_FALSE(game::PuzzleRules::gestureCounts(nullptr));
    EXPECT_TRUE(game::PuzzleRules::gestureCounts(&e));
    // The same event counted a moment ago, so the lock alone makes the difference.
    gd().lockGame(true, false);
    EXPECT_FALSE(game::PuzzleRules::gestureCounts(&e));
}

TEST_F(PuzzleHelpers, EndingALevelWithoutAControllerIsLoggedNotFatal) {
    // Without a controller both endings must return normally and log one line each, which makes
    // the count of two below.
    game::PuzzleRules::win();
    game::PuzzleRules::fail();
    EXPECT_EQ(log.count("the scene has no MainScript"), 2u);
}

}  // namespace
