// The bow game's screens, arrows, aim and best score, played through the
// shipped scene with fingers and keys.
#include "engine/render/components/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/store/settings_store.h"
#include "game/flow/panel_main.h"
#include "tests/archery/archery_fixture.h"

#include <cmath>

namespace archerytest {
namespace {

using State = game::bowAndArrow::GameStates;

class BowGame : public ArcheryFixture {};

TEST_F(BowGame, AFreshGameCountsNineteenWithOneArrowOnTheBowAndABestOfZero) {
    open();
    EXPECT_TRUE(engine().store().hasKey("Score"));
    // The fallback of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(engine().store().getInt("Score", -1), 0);
    EXPECT_EQ(bow().gameState, State::menu);
    EXPECT_TRUE(shown("MenuCanvas"));
    for (const char* c : {"InstructionsCanvas", "HighscoreCanvas", "GameCanvas", "GameOverCanvas"})
        EXPECT_FALSE(shown(c)) << c;
    // Twenty arrows in all, less the one already made and put on the bow.
    EXPECT_EQ(bow().arrows, 19);
    ASSERT_NE(arrowOnBow(), nullptr);
    EXPECT_EQ(arrowOnBow()->name(), "arrow");
    EXPECT_EQ(arrowOnBow()->parent(), &bow().gameObject());
    EXPECT_NEAR(arrowOnBow()->transform().localPosition().x, 0.7f, 1e-4f);
    // An arrow carries one rotateArrow, so counting these counts the arrows in the scene, on the
    // bow or in flight.
    EXPECT_EQ(engine().findObjectsOfType<game::rotateArrow>().size(), 1u);
}

TEST_F(BowGame, AStoredBestIsKeptWhenTheGameStarts) {
    // Stored before the scene opens, because the game writes its 0 at the start when there is no
    // best yet.
    engine().store().setInt("Score", 120);
    open();
    EXPECT_EQ(engine().store().getInt("Score", -1), 120);
}

// One language and the texts it must show. The arrow and score texts are labels that end in a
// space, and the test adds the number to them.
struct Texts {
    const char* language;
    const char* arrows;
    const char* score;
    const char* end;
};

class BowGameTexts : public ArcheryFixture, public ::testing::WithParamInterface<Texts> {};

// Twenty soft shots that drop into the grass: every one is caught, the next
// arrow comes, and the twentieth ends the game with the end text.
TEST_P(BowGameTexts, TwentyShotsAreAllowedAndTheLastEndsTheGame) {
    const Texts& t = GetParam();
    open(t.language);
    play();
    EXPECT_EQ(bow().gameState, State::game);
    EXPECT_EQ(textOf("GameCanvas/ArrowsBar/arrowText"), std::string(t.arrows) + "19");
    EXPECT_EQ(textOf("GameCanvas/ScoreBar/scoreText"), std::string(t.score) + "0");
    for (int shot = 1; shot <= 20; ++shot) {
        ASSERT_EQ(bow().gameState, State::game) << "shot " << shot;
        // The finger is 0.3 to the right of the bow, so the bow turns to the left with a draw of
        // 0.3 / 3 = 0.1. The arrow leaves at 25 * 0.1 = 2.5 units a second and drops close by,
        // without scoring.
        shoot({0.3f, 0});
        // This is also true when the game is over, so the twentieth shot passes here although no
        // new arrow follows it.
        ASSERT_TRUE(waitForNextArrow()) << "shot " << shot << " was never caught";
        // The count goes down as a new arrow is put on the bow: 18 after the first shot, 0 after
        // the nineteenth. The last shot brings no new arrow, so there is no count to compare.
        if (shot < 20) {
            EXPECT_EQ(bow().arrows, 19 - shot);
        }
    }
    EXPECT_EQ(logCount("the arrow was caught"), 20);
    EXPECT_EQ(bow().gameState, State::over);
    EXPECT_TRUE(shown("GameOverCanvas"));
    EXPECT_EQ(textOf("GameOverCanvas/Panel/endscoreText"), t.end);
    EXPECT_EQ(engine().find("arrow"), nullptr) << "no arrow is made after the last";
    // Play is over: a finger does nothing more.
    shoot({-3, 0});
    EXPECT_EQ(engine().findObjectsOfType<game::rotateArrow>().size(), 0u);
    EXPECT_EQ(engine().store().getInt("Score", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, BowGameTexts,
    ::testing::Values(Texts{"en", "Arrows: ", "Score: ", "You shot all the arrows and scored 0 points."},
                      Texts{"es", "Flechas: ", "Puntos: ", "Lanzaste todas las flechas y sumaste 0 puntos."}),
    [](const auto& p) { return std::string(p.param.language); });

// Wherever a missed arrow goes (back, straight up, far over the field, into
// the ground) a catcher takes it and the next arrow comes.
TEST_F(BowGame, AnArrowThatHitsNothingIsCaughtAndTheGameGoesOn) {
    open();
    play();
    object("target")->setActive(false);  // nothing to hit
    // Finger places, so the arrows fly the opposite way: left, straight up, up at 45 degrees, low
    // to the right, level, and down into the ground. Each is more than 3 units from the bow, which
    // gives a full draw and the top speed of 25.
    const glm::vec2 aims[] = {{4, 0}, {0, -4}, {-3, -3}, {-4, -1}, {-4, 0}, {-1, 4}};
    int arrows = bow().arrows;
    for (const glm::vec2 aim : aims) {
        shoot(aim);
        // An arrow gets its rigid body when it is shot; one resting on the bow has none. This
        // tells a shot that was lost from one that never happened.
        ASSERT_NE(arrowBody(), nullptr) << "aim " << aim.x << "," << aim.y << " shot nothing";
        // Twice the usual waiting time, since full draws fly high and far before a catcher takes
        // them.
        EXPECT_TRUE(waitForNextArrow(12)) << "aim " << aim.x << "," << aim.y << " was lost";
        EXPECT_EQ(bow().arrows, --arrows);
        EXPECT_EQ(bow().gameState, State::game);
    }
}

// One finger place and the draw it must give. The finger at -2, -2 is 2.828 units away, so the
// length is 2.828 / 3 = 0.9428, and the bow points away from it, up at 45 degrees. At -4, 0 the
// quotient is 1.33 and is held at 1.
struct Draw {
    glm::vec2 finger;  // from the bow, world units
    float length;
    float angle;  // the bow's turn, degrees
};

class BowDraw : public ArcheryFixture, public ::testing::WithParamInterface<Draw> {};

// The bow points away from the finger; the draw is the finger's distance
// over 3 units, at most 1, and sets the arrow back and the launch speed.
TEST_P(BowDraw, TheFingerSetsTheTurnTheDrawAndTheLaunchSpeed) {
    const Draw& d = GetParam();
    open();
    play();
    const glm::vec2 at = besideBow(d.finger);
    engine().input().touchDown(0, at);
    frames(2);
    EXPECT_NEAR(bow().length, d.length, 1e-3f);
    // Compares the direction the bow faces, not its angle, because -90 and 270 degrees are the
    // same turn.
    const glm::vec3 facing = bow().transform().rotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(facing.x, std::cos(glm::radians(d.angle)), 1e-4f);
    EXPECT_NEAR(facing.y, std::sin(glm::radians(d.angle)), 1e-4f);
    // The arrow rests at 0.7 and slides back by the draw, to -0.3 at full draw. The middle of the
    // string goes back as far from its own rest at -0.44, to -1.44.
    EXPECT_NEAR(arrowOnBow()->transform().localPosition().x, 0.7f - d.length, 1e-3f);
    EXPECT_NEAR(bow().stringPullout.x, -(d.length + 0.44f), 1e-3f);
    auto* line = object("bow/bowString")->getComponent<eng::LineRenderer>();
    EXPECT_NEAR(line->position(1).x, bow().stringPullout.x, 1e-5f) << "the string follows the draw";
    engine().input().touchUp(0, at);
    frames(1);
    ASSERT_NE(arrowBody(), nullptr);
    const float a = glm::radians(d.angle);
    // Read in the frame of the release, before the fall changes the upward part. For the finger at
    // -2, -2 the speed is 25 * 0.9428 = 23.57, which is 16.67 along each axis.
    const glm::vec3 v = arrowBody()->velocity();
    EXPECT_NEAR(v.x, 25 * d.length * std::cos(a), 0.01f);
    EXPECT_NEAR(v.y, 25 * d.length * std::sin(a), 0.01f);
    // A launched arrow leaves the bow's branch of the scene; as the bow's child it would be swung
    // round whenever the bow turns.
    EXPECT_EQ(arrowOnBow()->parent(), object("gameManager"));
    EXPECT_NEAR(bow().stringPullout.x, -0.44f, 1e-5f) << "the string snaps back";
}

INSTANTIATE_TEST_SUITE_P(Shipped, BowDraw,
                         ::testing::Values(Draw{{-4, 0}, 1, 0}, Draw{{-3, 0}, 1, 0}, Draw{{-1.5f, 0}, 0.5f, 0},
                                           Draw{{-2, -2}, 0.9428f, 45}, Draw{{0, 1.2f}, 0.4f, -90}));

TEST_F(BowGame, AReleaseAfterTheShotLaunchesNothingMore) {
    open();
    play();
    shoot({-3, -1});
    ASSERT_NE(arrowBody(), nullptr);
    eng::GameObject* flying = arrowOnBow();
    frames(5);
    // Taken after the first shot, which leaves the bow at about 18 degrees. The second finger
    // place would turn it to about -63, so a bow that still followed the finger would show.
    const float turn = bow().transform().eulerAngles().z;
    shoot({-1, 2});
    EXPECT_EQ(arrowOnBow(), flying);
    EXPECT_NEAR(bow().transform().eulerAngles().z, turn, 1e-4f) << "a flying arrow leaves the bow as it was";
    EXPECT_EQ(engine().findObjectsOfType<game::rotateArrow>().size(), 1u);
}

TEST_F(BowGame, APressThatBeginsOnAButtonNeitherAimsNorShoots) {
    open();
    play();
    EXPECT_EQ(arrowBody(), nullptr) << "the play button's press did not shoot";
    EXPECT_NEAR(bow().transform().eulerAngles().z, 0, 1e-4f);
    // Down on the menu button, slid off it to where a draw would be, lifted.
    const glm::vec2 button = screenPointOf("GameCanvas/btnMenu");
    // Both points are worked out before the finger goes down, so the slide is a straight line
    // between fixed places.
    const glm::vec2 draw = besideBow({-3, -1});
    engine().input().touchDown(0, button);
    frames(1);
    // Ten equal steps, one a frame; the last has a factor of 1 and ends exactly on the draw point.
    // A single jump would not show that the bow ignores the finger all the way.
    for (int i = 1; i <= 10; ++i) {
        engine().input().touchMove(0, button + (draw - button) * (float(i) / 10));
        frames(1);
    }
    engine().input().touchUp(0, draw);
    frames(1);
    EXPECT_EQ(bow().gameState, State::game) << "released off the button, which does not fire";
    EXPECT_NEAR(bow().transform().eulerAngles().z, 0, 1e-4f);
    EXPECT_EQ(arrowBody(), nullptr);
    EXPECT_EQ(bow().arrows, 19);
    // The same draw begun off the buttons does shoot.
    shoot({-3, -1});
    EXPECT_NE(arrowBody(), nullptr);
}

TEST_F(BowGame, TheBackKeyShowsTheMenuInPlayAndLeavesForTheMainMenuFromIt) {
    open();
    play();
    shoot({0.3f, 0});
    ASSERT_TRUE(waitForNextArrow());
    // Set by hand, since the soft shot scores nothing and the return to the menu must be seen to
    // clear a score.
    bow().score = 30;
    // Down and up get a frame each, so the game sees a whole press. The first press goes from play
    // to the menu, and the next one, under the key's other name, leaves the scene.
    engine().input().keyDown("Escape");
    frames(1);
    engine().input().keyUp("Escape");
    frames(1);
    EXPECT_EQ(bow().gameState, State::menu);
    EXPECT_TRUE(shown("MenuCanvas"));
    EXPECT_FALSE(shown("GameCanvas"));
    EXPECT_EQ(bow().arrows, 20) << "the arrow on the bow is kept, and twenty more counted";
    EXPECT_EQ(bow().score, 0);
    EXPECT_EQ(engine().findObjectsOfType<game::rotateArrow>().size(), 1u);
    engine().input().keyDown("AC Back");
    frames(1);
    engine().input().keyUp("AC Back");
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu") << "a child's back key never closes the game";
    EXPECT_FALSE(engine().quitRequested());
}

TEST_F(BowGame, TheHomeButtonOpensTheMainMenu) {
    open();
    tap("MenuCanvas/btnHome");
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
}

TEST_F(BowGame, TheInstructionsSwapWithTheMenu) {
    open();
    tap("btnInstructions");
    EXPECT_TRUE(shown("InstructionsCanvas"));
    EXPECT_FALSE(shown("MenuCanvas"));
    // The instructions are a screen over the menu state, not a state of their own.
    EXPECT_EQ(bow().gameState, State::menu);
    tap("InstructionsCanvas/Panel/btnOk");
    EXPECT_FALSE(shown("InstructionsCanvas"));
    EXPECT_TRUE(shown("MenuCanvas"));
}

// A stored best, the score of the game just played, whether the best-score screen must open, and
// what must be stored at the end.
struct Best {
    int stored;
    int score;
    bool opensHighscore;
    int storedAfter;
};

class BowBest : public ArcheryFixture, public ::testing::WithParamInterface<Best> {};

// The game-over button leads to the best-score screen only for a better
// score, and only closing that screen stores it.
TEST_P(BowBest, OnlyABetterScoreShowsTheBestScoreScreenAndIsStored) {
    const Best& b = GetParam();
    engine().store().setInt("Score", b.stored);
    open("en");
    play();
    bow().score = b.score;
    // With none left to follow, the arrow on the bow is the last, so one soft shot ends the game
    // instead of twenty. That shot adds nothing, so the score set above is the final one.
    bow().arrows = 0;
    shoot({0.3f, 0});
    ASSERT_TRUE(waitForNextArrow());
    ASSERT_EQ(bow().gameState, State::over);
    tap("GameOverCanvas/Panel/btnContinue");
    EXPECT_FALSE(shown("GameOverCanvas"));
    // Exactly one of the two screens opens: the best-score screen for a better score, otherwise
    // the menu at once.
    EXPECT_EQ(shown("HighscoreCanvas"), b.opensHighscore);
    EXPECT_EQ(shown("MenuCanvas"), !b.opensHighscore);
    EXPECT_EQ(engine().store().getInt("Score", -1), b.stored) << "nothing is stored before the screen closes";
    if (b.opensHighscore) {
        EXPECT_EQ(textOf("HighscoreCanvas/Panel/actualHighscoreText"),
                  "Actual Hiscore: " + std::to_string(b.stored) + " points");
        EXPECT_EQ(textOf("HighscoreCanvas/Panel/newHighscoreText"),
                  "Your Score: " + std::to_string(b.score) + " points");
        EXPECT_TRUE(shown("HighscoreCanvas/Panel/newHighText"));
        tap("HighscoreCanvas/Panel/btnOk");
        EXPECT_TRUE(shown("MenuCanvas"));
        EXPECT_FALSE(shown("HighscoreCanvas"));
    }
    // By now both ways have led back to the menu, so the checks from here on hold for every case.
    EXPECT_EQ(engine().store().getInt("Score", -1), b.storedAfter);
    EXPECT_EQ(bow().gameState, State::menu);
    EXPECT_EQ(bow().score, 0);
    EXPECT_EQ(bow().arrows, 19) << "a new arrow is on the bow for the next game";
}

// An equal score, 30 against 30, is not a better one; 31 is the smallest that is. The last case is
// the first best ever made, over a stored 0.
INSTANTIATE_TEST_SUITE_P(Shipped, BowBest,
                         ::testing::Values(Best{30, 30, false, 30}, Best{30, 10, false, 30}, Best{30, 31, true, 31},
                                           Best{0, 50, true, 50}));

TEST_F(BowGame, TheMenusBestScoreButtonShowsTheStoredBestAndStoresNothing) {
    engine().store().setInt("Score", 80);
    open("en");
    tap("btnHighscore");
    EXPECT_TRUE(shown("HighscoreCanvas"));
    EXPECT_EQ(textOf("HighscoreCanvas/Panel/actualHighscoreText"), "Actual Hiscore: 80 points");
    EXPECT_EQ(textOf("HighscoreCanvas/Panel/newHighscoreText"), "Your Score: 0 points");
    // The same screen serves both ways in; this text belongs to a new best and stays hidden when
    // the menu opens it.
    EXPECT_FALSE(shown("HighscoreCanvas/Panel/newHighText"));
    tap("HighscoreCanvas/Panel/btnOk");
    EXPECT_TRUE(shown("MenuCanvas"));
    // The button that stores a better score after a game leaves the 80 alone here.
    EXPECT_EQ(engine().store().getInt("Score", -1), 80);
}

TEST_F(BowGame, TheStringIsALineInTheBowsSpaceWithTheStringMaterial) {
    open();
    auto* line = object("bow/bowString")->getComponent<eng::LineRenderer>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 3);
    // The points are in the bow's own space, so the string turns with the bow without being set
    // again.
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_FLOAT_EQ(line->startWidth, 0.05f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.05f);
    EXPECT_EQ(line->position(0), glm::vec3(-0.44f, 1.43f, 2));
    // The middle point is the one the draw pulls back; here it is at rest, in line with the upper
    // end.
    EXPECT_EQ(line->position(1), glm::vec3(-0.44f, -0.06f, 2));
    EXPECT_EQ(line->position(2), glm::vec3(-0.43f, -1.32f, 2));
    ASSERT_NE(line->material, nullptr) << "Materials/bowStringMaterial did not load";
    // The library must give back the very same material, not an equal copy.
    EXPECT_EQ(line->material, eng::MaterialLibrary::load(engine().resources(), "Materials/bowStringMaterial"));
    EXPECT_EQ(line->material->shader(), eng::Material::kSolidShader);
}

TEST_F(BowGame, TheBowsSoundsPlayOncePerArrow) {
    open();
    play();
    const glm::vec2 at = besideBow({-2, 0});
    engine().input().touchDown(0, at);
    // Held for ten frames, so a pull sound started anew in each frame of the draw would be counted
    // ten times.
    frames(10);
    engine().input().touchUp(0, at);
    frames(1);
    auto* backend = engine().subsystem<eng::Audio>()->backendAs<eng::NullAudioBackend>();
    auto plays = [&](const std::string& clip) {
        int n = 0;
        // Looks for the name within the clip's name, so a folder or an ending around it makes no
        // difference.
        for (auto& p : backend->plays()) n += p.clip.find(clip) != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(plays("bow_string_pull"), 1);
    EXPECT_EQ(plays("bow_string_release"), 1);
    EXPECT_EQ(plays("arrow_swoosh"), 1);
}

TEST_F(BowGame, TheMainMenusActivityButtonOpensTheGame) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    frames(1);
    // Lets the main menu's opening fade finish before the first tap. The longer wait after the
    // last tap covers the fade out and the change of scene.
    seconds(game::PanelMain::kFadeSeconds + 0.1f);
    tap("btnShop");
    tap("Canvas/PanelShop/panel/btnArchery");
    seconds(game::PanelMain::kFadeSeconds + 0.5f);
    EXPECT_EQ(engine().scenes().activeSceneName(), "archery");
    EXPECT_NE(engine().findObjectOfType<game::bowAndArrow>(), nullptr);
}

}  // namespace
}  // namespace archerytest
