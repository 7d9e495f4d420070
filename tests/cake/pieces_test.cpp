// The cake level's parts on small scenes of their own: how the target is
// chosen with odd numbers of bowls and colours, the toppings' pictures, the
// dragging of a piece, and the colour names as shown and as clip names.
#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/cake/bowl_logic.h"
#include "game/cake/colour_name.h"
#include "game/cake/drag_game_sprite.h"
#include "game/cake/jelly_wobble.h"
#include "game/cake/level3.h"
#include "game/cake/topping.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

#include <cmath>
#include <set>
#include <string>

namespace {

// Builds small scenes from JSON text to try the cake level's parts apart from the shipped scene.
// openLevel() makes a level with a chosen number of bowls and a chosen palette; the tests then
// wait out the opening and look at the target, the colours and the log. The dragging tests load a
// tray with one piece and call its pointer handlers directly, and the colour names are tested
// without an engine. The level is reached through a singleton, so the singletons are reset around
// each engine test.
class CakePiecesTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
    }
    // The singletons are reset while the engine is still up, the reverse of the order in SetUp.
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }
    // A level with no character and no panel, `bowls` bowls and the given
    // palette (JSON lists).
    void openLevel(int bowls, const std::string& colours, const std::string& names) {
        std::string objects = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 3.6}]},
          {"name": "gameContainer", "components": [{"type": "Level3", "colors": )" +
                              colours + R"(, "nombresColores": )" + names + "}]}";
        // Each bowl brings its own leading comma, which works because the camera and the container
        // always come first; with no bowls the list is still valid JSON. Bowls stand one unit
        // apart, at x = 0, 1, 2.
        for (int i = 0; i < bowls; ++i)
            objects += R"(, {"name": "bowl)" + std::to_string(i + 1) + R"(", "position": [)" + std::to_string(i) +
                       R"(, 0, 0], "components": [{"type": "BowlLogic", "current_id": "bowl"}],
                "children": [{"name": "cream", "components": [{"type": "SpriteRenderer"}]}]})";
        loadScene(R"({"objects": [)" + objects + "]}");
        frames(1);
        ASSERT_NE(level(), nullptr);
    }
    game::Level3* level() { return game::Level3::instance.get(); }
    game::BowlLogic& bowl(int i) {
        return *engine().find("bowl" + std::to_string(i + 1))->getComponent<game::BowlLogic>();
    }
};

TEST_F(CakePiecesTest, ASingleBowlIsAlwaysTheTarget) {
    openLevel(1, R"(["#FF5E3A"])", R"(["Rojo"])");
    seconds(game::Level3::kOpeningSeconds + 0.1f);
    // A new target normally differs from the last one, but with one bowl the range holds only
    // index 0, so it must be given again.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(level()->last_selected_bowl, 0);
        EXPECT_EQ(level()->target_color, bowl(0).cream_color);
        level()->setRandomTargetColor();
    }
    // One choice from the opening and three from the calls in the loop.
    EXPECT_EQ(log.count("final choice 0"), 4u);
}

TEST_F(CakePiecesTest, WithTwoBowlsOfTheTargetColourEitherIsTaken) {
    // Only one of the two bowls is the chosen index, so trying both shows that a press is judged
    // by colour and not by bowl number.
    for (int pressed : {0, 1}) {
        openLevel(2, R"(["#FF5E3A"])", R"(["Rojo"])");
        seconds(game::Level3::kOpeningSeconds + 0.1f);
        ASSERT_EQ(bowl(0).cream_color, bowl(1).cream_color);
        bowl(pressed).press({0, 0});
        // hasColor is set on arrival, so the check waits just past it.
        seconds(game::BowlLogic::kArriveSeconds + 0.05f);
        EXPECT_TRUE(level()->hasColor) << "bowl " << pressed;
        EXPECT_FALSE(log.contains("this is not the color!"));
    }
}

TEST_F(CakePiecesTest, WithNoBowlsTheRoundIsSkipped) {
    openLevel(0, R"(["#FF5E3A"])", R"(["Rojo"])");
    seconds(game::Level3::kOpeningSeconds + 0.1f);
    EXPECT_TRUE(log.contains("no bowls to choose a colour from"));
    EXPECT_FALSE(log.contains("final choice"));
    // With nothing to choose from, the index keeps its marker for no bowl.
    EXPECT_EQ(level()->last_selected_bowl, game::Level3::kNoBowl);
}

TEST_F(CakePiecesTest, ColoursAndNamesAreReadOnlyAsFarAsBothGo) {
    struct Case {
        const char* colours;
        const char* names;
        std::set<std::string> expected;
    };
    // Colours and names pair up by position and the shorter list sets the size: three colours with
    // two names give 2, one colour with three names gives 1.
    const Case cases[] = {
        {R"(["#FF5E3A", "#3FA7F5", "#5CC94A"])", R"(["Rojo", "Azul"])", {"ROJO", "AZUL"}},
        {R"(["#FF5E3A"])", R"(["Rojo", "Azul", "Verde"])", {"ROJO"}},
    };
    for (const Case& c : cases) {
        openLevel(3, c.colours, c.names);
        std::set<std::string> shown;
        // Three bowls share at most two colours here, so some repeat and the set holds each name
        // once.
        for (int i = 0; i < 3; ++i) shown.insert(bowl(i).cream_color_name);
        EXPECT_EQ(shown, c.expected) << c.colours << " " << c.names;
        EXPECT_EQ(level()->paletteSize(), int(c.expected.size()));
    }
    // This line comes from the first case, whose lists pair up twice.
    EXPECT_TRUE(log.contains("only the first 2 are used"));
}

TEST_F(CakePiecesTest, WithNoNamedColoursTheCreamStaysWhite) {
    openLevel(2, "[]", "[]");
    EXPECT_EQ(bowl(0).cream_color, eng::Color::white());
    EXPECT_TRUE(bowl(0).cream_color_name.empty());
    seconds(game::Level3::kOpeningSeconds + 0.1f);
    EXPECT_TRUE(log.contains("final choice"));  // a round with an unnamed colour, and no crash
}

TEST_F(CakePiecesTest, AToppingShowsOneOfItsPicturesOrNone) {
    loadScene(R"({"objects": [
      {"name": "some", "components": [{"type": "SpriteRenderer", "sprite": "placeholder"},
         {"type": "Topping", "sprites": ["cake/topping_star", "cake/topping_heart"]}]},
      {"name": "none", "components": [{"type": "SpriteRenderer", "sprite": "placeholder"},
         {"type": "Topping", "sprites": []}]}]})");
    frames(1);
    const std::string shown = engine().find("some")->getComponent<eng::SpriteRenderer>()->sprite;
    // The picture is drawn at random, so either one passes; what may not remain is the
    // placeholder.
    EXPECT_TRUE(shown == "cake/topping_star" || shown == "cake/topping_heart") << shown;
    // An empty list clears the picture the scene had set.
    EXPECT_EQ(engine().find("none")->getComponent<eng::SpriteRenderer>()->sprite, "");
}

class DragTest : public CakePiecesTest {
protected:
    // The piece sits at x = 1.5 in the world, the tray's 1 plus its own 0.5. JellyWobble starts
    // disabled, so a test can tell that dragging switched it on.
    void SetUp() override {
        CakePiecesTest::SetUp();
        loadScene(R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "orthographicSize": 3.6}]},
          {"name": "tray", "position": [1, 1, 0], "children": [
            {"name": "piece", "position": [0.5, 0, 0], "components": [
              {"type": "SpriteRenderer", "sprite": "cake/topping_star"},
              {"type": "dragGameSprite", "draggedSprite": "cake/topping_heart"},
              {"type": "JellyWobble", "enabled": false}]}]}]})");
        frames(1);
        piece = engine().findByPath("tray/piece");
        drag = piece->getComponent<game::dragGameSprite>();
    }
    // Only the screen position is filled in; the other fields keep their defaults.
    eng::PointerEvent at(glm::vec2 screen) {
        eng::PointerEvent e;
        e.screenPosition = screen;
        return e;
    }
    // Both pointers refer to objects owned by the loaded scene, so loading another one would leave
    // them dangling.
    eng::GameObject* piece = nullptr;
    game::dragGameSprite* drag = nullptr;
};

TEST_F(DragTest, APressedPieceLeavesItsTrayAndFollowsTheFingerAtItsOffset) {
    const glm::vec3 start = piece->transform().position();
    // Pressing 10 and 6 pixels off the centre exposes a piece that jumps to put its centre under
    // the finger.
    const glm::vec2 press = engine().screenPointOf(*piece) + glm::vec2(10, -6);
    drag->onPointerDown(at(press));
    EXPECT_EQ(piece->parent(), nullptr);
    // Leaving the tray changes the parent, yet the world position must stay as it was.
    EXPECT_NEAR(glm::distance(piece->transform().position(), start), 0, 1e-4);
    drag->onPointerDrag(at(press + glm::vec2(100, 50)));
    const glm::vec3 moved = piece->transform().position() - start;
    // The camera shows 2 * 3.6 = 7.2 units over 720 pixels, or 0.01 per pixel, so a drag of (100,
    // 50) moves the piece by 1.0 and 0.5.
    const float unitsPerPixel = 2 * 3.6f / 720.0f;
    EXPECT_NEAR(moved.x, 100 * unitsPerPixel, 1e-3);
    EXPECT_NEAR(moved.y, 50 * unitsPerPixel, 1e-3);
    EXPECT_NEAR(moved.z, 0, 1e-4);
    EXPECT_EQ(piece->getComponent<eng::SpriteRenderer>()->sprite, "cake/topping_heart");
}

TEST_F(DragTest, ADraggedPieceJigglesAndSettlesBackToItsSize) {
    const glm::vec3 rest = piece->transform().localScale();
    const glm::vec2 press = engine().screenPointOf(*piece);
    drag->onPointerDown(at(press));
    drag->onPointerDrag(at(press + glm::vec2(20, 0)));
    auto* wobble = piece->getComponent<game::JellyWobble>();
    EXPECT_TRUE(wobble->enabled());
    // Three frames are enough for the wobble to change the width measurably.
    frames(3);
    EXPECT_GT(std::abs(piece->transform().localScale().x - rest.x), 1e-3);
    seconds(wobble->settleSeconds + 0.1f);
    EXPECT_FALSE(wobble->enabled());
    // Exact equality is meant: the wobble must restore the saved scale, since a small remainder
    // could add up over many drags.
    EXPECT_EQ(piece->transform().localScale(), rest);
}

TEST_F(DragTest, APieceThatMayNotBeDraggedStaysPut) {
    // Set before the press, so both the press and the drag have to be ignored: parent, position
    // and picture all stay.
    drag->DontDrag = true;
    const glm::vec3 start = piece->transform().position();
    const glm::vec2 press = engine().screenPointOf(*piece);
    drag->onPointerDown(at(press));
    drag->onPointerDrag(at(press + glm::vec2(100, 50)));
    EXPECT_NE(piece->parent(), nullptr);
    EXPECT_EQ(piece->transform().position(), start);
    EXPECT_EQ(piece->getComponent<eng::SpriteRenderer>()->sprite, "cake/topping_star");
}

TEST(ColourNameTest, CapitalsKeepTheirAccentsAndClipNamesDropThem) {
    struct Case {
        const char* name;
        const char* shown;
        const char* clip;
    };
    // In UTF-8 the accented letters take two bytes, so plain ASCII capitalising would miss them.
    // "marrón" is shown as "MARRÓN" but its clip is "MARRON"; an empty name stays empty in both.
    const Case cases[] = {
        {"Rojo", "ROJO", "ROJO"},
        {"amarillo", "AMARILLO", "AMARILLO"},
        {"marrón", "MARRÓN", "MARRON"},
        {"Ñandú", "ÑANDÚ", "NANDU"},
        {"pingüino", "PINGÜINO", "PINGUINO"},
        {"VERDE", "VERDE", "VERDE"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::ColourName::upper(c.name), c.shown) << c.name;
        EXPECT_EQ(game::ColourName::clip(c.name), c.clip) << c.name;
    }
}

}  // namespace
