// Level 4: the food and the bread wait for the instructions, 5 to 11
// pieces fall one every 2 s and then the bread; the basket fails on food,
// wins once on the bread, and slides only sideways within its bounds.
#include "engine/core/engine.h"
#include "engine/gestures/gestures_events.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/puzzles/drag_basket_lv4.h"
#include "game/puzzles/slide_with_finger.h"
#include "game/puzzles/trigger.h"
#include "tests/puzzles/puzzle_fixture.h"

#include <set>
#include <string>

namespace {

class Level4Test : public puzzletest::PuzzleFixture {
protected:
    game::DragBasketLv4& basket() { return controller<game::DragBasketLv4>(); }
    eng::GameObject* bread() { return at("bread"); }
    void moveBasketTo(float x) {
        glm::vec3 p = basket().transform().position();
        p.x = x;
        basket().transform().setPosition(p);
    }
    std::vector<eng::GameObject*> food() { return engine().findAllWithTag("game"); }
    bool breadFalling() { return !bread()->getComponent<eng::Rigidbody>()->isKinematic(); }
};

class Level4Drops : public Level4Test, public ::testing::WithParamInterface<int> {};

// The fewest and the most pieces: the bread falls at 12 s and at 24 s.
TEST_P(Level4Drops, TheBreadFallsAfterEveryPieceOfFoodTwoSecondsApart) {
    const int pieces = GetParam();
    open("level4", /*closeInstructions=*/false);
    EXPECT_GE(basket().endn, game::DragBasketLv4::kMinFood);
    EXPECT_LE(basket().endn, game::DragBasketLv4::kMaxFood);
    basket().endn = pieces;
    moveBasketTo(-3.5f);  // out of the food's way
    seconds(5);
    EXPECT_TRUE(food().empty()) << "nothing falls behind the instructions";
    closeInstructionPanel();
    int dropped = 0;
    int left = pieces;
    // Steps of 0.1 s up to just before the bread's turn, 2 s after the last piece.
    for (int tenth = 0; tenth < 20 * pieces + 19; ++tenth) {
        seconds(0.1f);
        if (basket().endn == left) continue;
        // A piece has just come, at the top and falling.
        ASSERT_EQ(basket().endn, left - 1);
        left = basket().endn;
        ++dropped;
        EXPECT_NEAR(float(tenth + 1) / 10, 2.0f * float(dropped), 0.15f);
        eng::GameObject* newest = nullptr;
        for (eng::GameObject* f : food())
            if (!newest || f->transform().position().y > newest->transform().position().y) newest = f;
        ASSERT_NE(newest, nullptr);
        EXPECT_NEAR(newest->transform().position().y, game::DragBasketLv4::kFoodStartY, 0.3f);
        EXPECT_LE(std::abs(newest->transform().position().x), game::DragBasketLv4::kFoodHalfSpread);
        EXPECT_FALSE(newest->getComponent<eng::Rigidbody>()->isKinematic());
        // Each piece lives 3 s: never more than two about.
        EXPECT_LE(food().size(), 2u);
    }
    EXPECT_EQ(dropped, pieces);
    EXPECT_FALSE(breadFalling()) << "not before " << 2 * (pieces + 1) << " s";
    seconds(0.2f);
    EXPECT_TRUE(breadFalling());
    EXPECT_FALSE(basket().istick);
    seconds(3.5f);
    EXPECT_TRUE(food().empty());
    EXPECT_TRUE(failed()) << "the bread fell past the basket";
}

INSTANTIATE_TEST_SUITE_P(FewestAndMost, Level4Drops,
                         ::testing::Values(game::DragBasketLv4::kMinFood, game::DragBasketLv4::kMaxFood));

TEST_F(Level4Test, FoodInTheBasketFailsAndIsTakenAway) {
    open("level4");
    // The basket starts under the middle, where every piece falls.
    seconds(2.05f);
    ASSERT_EQ(food().size(), 1u);
    seconds(1.0f);
    EXPECT_TRUE(food().empty());
    EXPECT_TRUE(failed());
    EXPECT_EQ(plays("gamelose"), 1);
}

TEST_F(Level4Test, TheBreadInTheBasketWinsOnce) {
    open("level4");
    EXPECT_EQ(at("basket")->getComponent<game::Trigger>(), nullptr) << "the basket alone answers its trigger";
    basket().endn = 0;
    moveBasketTo(bread()->transform().position().x);
    seconds(3.5f);
    EXPECT_TRUE(winStarted());
    EXPECT_FALSE(bread()->activeSelf());
    seconds(1.5f);
    EXPECT_TRUE(gd().isWin);
    EXPECT_FALSE(failed());
    EXPECT_EQ(plays("win"), 1);
}

TEST_F(Level4Test, FewerKindsOfFoodThanFiveFallFromThoseThereAre) {
    open("level4", /*closeInstructions=*/false);
    moveBasketTo(-3.5f);
    auto& kinds = basket().food;
    ASSERT_GE(kinds.size(), 2u);
    kinds.resize(1);
    basket().endn = 3;
    closeInstructionPanel();
    std::set<std::string> sprites;
    for (int i = 0; i < 3; ++i) {
        seconds(2.0f);
        for (eng::GameObject* f : food()) sprites.insert(f->getComponent<eng::SpriteRenderer>()->sprite);
    }
    EXPECT_EQ(sprites, std::set<std::string>{"puzzles/level4/apple"});
}

TEST_F(Level4Test, WithNoKindsOfFoodTheBreadStillComes) {
    open("level4");
    basket().food.clear();
    basket().endn = 1;
    seconds(4.1f);
    EXPECT_TRUE(food().empty());
    EXPECT_TRUE(log.contains("no food templates"));
    EXPECT_TRUE(breadFalling());
}

TEST_F(Level4Test, TheBasketSlidesSidewaysWithinItsBounds) {
    open("level4");
    auto& slide = controller<game::SlideWithFinger>();
    // The view the gestures see the screen through.
    const eng::View& view = engine().mainView();
    const float y = slide.transform().position().y;
    eng::DragEvent e;
    e.phase = eng::GesturePhase::Updated;
    e.selection = &slide.gameObject();
    e.screenPosition = view.worldToScreen({2.5f, 1.0f, 0});
    slide.onDrag(&e);
    EXPECT_NEAR(slide.transform().position().x, 2.5f, 1e-3);
    EXPECT_NEAR(slide.transform().position().y, y, 1e-3);
    e.screenPosition = view.worldToScreen({6.0f, y, 0});
    slide.onDrag(&e);
    EXPECT_FLOAT_EQ(slide.transform().position().x, slide.maxX);
    e.selection = bread();
    e.screenPosition = view.worldToScreen({0, y, 0});
    slide.onDrag(&e);
    EXPECT_FLOAT_EQ(slide.transform().position().x, slide.maxX) << "only a drag that began on the basket";
}

}  // namespace
