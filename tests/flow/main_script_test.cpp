// The level controller: level start, the win and fail sequences with their
// timing and stored keys, the fades, the buttons and the pop-ups.
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/localization.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/confetti.h"
#include "tests/flow/flow_fixture.h"

namespace {

using game::MainScript;

// Drives MainScript through level starts, wins, fails, scene changes and pop-ups. A test starts a
// scene, calls the controller or presses a button, lets game time run with seconds(), then reads
// panels, labels, played clips, the log and the store. Waits often come in pairs, just before and
// just after a step is due, so they pin the timing as well as the result. Sound counts and the
// store go on across several startLevel calls in one test, so loops that need a clean slate reset
// it themselves.
class LevelController : public flowtest::LevelFixture {};

// One row per scene. Level 0 stands both for the tutorial and for a scene without a number, so
// hasLevelNumber is compared separately.
struct StartCase {
    const char* scene;
    int level;
    bool mobile;
    bool instructions;
    const char* title;      // the instruction text, "" to keep the scene's
    const char* narration;  // the clip's file name ("title_2" of "va/lumo/title_2"), "" for none
};

TEST_F(LevelController, LevelStartByScene) {
    const StartCase cases[] = {
        {"tutorial", 0, false, false, "", ""},
        {"level2", 2, true, true, "¡Ayudemos a Zorvet a cruzar los Andes!", "title_2"},
        {"level3", 3, true, true, "¡Ayudemos a Zorvet a ganar la batalla!", "title_3"},
        {"level7", 7, true, true, "¡La niña tiene hambre! ¿Podrás quedarte con el pan?", ""},
        {"cake", 0, true, true, "", ""},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.scene);
        game::Singletons::reset();
        // Leaves slow time and both end flags behind, as a previous level might, so the checks
        // after startLevel prove that the start clears them.
        engine().time().timeScale = 0.3f;
        gd().isWin = gd().isFail = true;
        startLevel(c.scene);
        EXPECT_EQ(gd().main.get(), engine().findByPath("GameUI")->getComponent<MainScript>());
        EXPECT_EQ(gd().cLevel, c.level);
        EXPECT_EQ(main().hasLevelNumber(), std::string(c.scene) != "cake");
        EXPECT_EQ(MainScript::mobile, c.mobile);
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        EXPECT_FALSE(gd().isWin || gd().isFail);
        EXPECT_EQ(game::GameData::PanelTaskUp(), c.instructions);
        const std::string title = *c.title ? c.title : "¡Vamos a jugar!";
        EXPECT_EQ(label("GameUI/PanelTask/container_consigna/descripcion"), title);
        // Clip counts go on from case to case, so only the increase is compared: none after 0.4 s,
        // one by 0.6 s.
        const int before = *c.narration ? plays(c.narration) : 0;
        seconds(0.4f);
        if (*c.narration) {
            EXPECT_EQ(plays(c.narration), before);
        }
        seconds(0.2f);
        if (*c.narration) {
            EXPECT_EQ(plays(c.narration), before + 1);
        }
    }
}

// The two effects run one after the other: the black is gone by 0.55 s with the instruction box
// still invisible, and 0.7 s later the box is opaque and at full size.
TEST_F(LevelController, FadesInAndGrowsTheInstructions) {
    startLevel("level2");
    auto* mask = at("GameUI/mask")->getComponent<eng::ui::Image>();
    EXPECT_TRUE(mask->gameObject().activeSelf());
    EXPECT_GT(mask->color.a, 0.85f);  // one frame of the fade has run
    eng::GameObject* box = at("GameUI/PanelTask/container_consigna");
    EXPECT_FLOAT_EQ(box->getComponent<eng::ui::CanvasGroup>()->alpha, 0.0f);
    seconds(0.55f);
    EXPECT_FALSE(mask->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(box->getComponent<eng::ui::CanvasGroup>()->alpha, 0.0f);
    seconds(0.7f);
    EXPECT_FLOAT_EQ(box->getComponent<eng::ui::CanvasGroup>()->alpha, 1.0f);
    EXPECT_NEAR(box->transform().localScale().x, 1.0f, 1e-4f);
    press("GameUI/PanelTask/container_consigna/btnOk");
    EXPECT_FALSE(game::GameData::PanelTaskUp()) << "closed for the level at once";
    // ... but it fades away rather than vanishing in one frame.
    EXPECT_TRUE(shown("GameUI/PanelTask"));
    auto* panelGroup = at("GameUI/PanelTask")->getComponent<eng::ui::CanvasGroup>();
    ASSERT_NE(panelGroup, nullptr);
    EXPECT_FALSE(panelGroup->blocksRaycasts) << "and takes no touch meanwhile";
    // Half the fade time should leave the alpha near the middle; the wide bounds leave room for
    // frame steps. The second half gets 0.05 s extra for the same reason.
    seconds(MainScript::kInstructionsFadeOutSeconds * 0.5f);
    EXPECT_GT(panelGroup->alpha, 0.2f);
    EXPECT_LT(panelGroup->alpha, 0.8f);
    seconds(MainScript::kInstructionsFadeOutSeconds * 0.5f + 0.05f);
    EXPECT_FALSE(shown("GameUI/PanelTask"));
}

// gameWin locks the game and plays its sound at once, but the panel and isWin wait a second, so
// nothing may show at 0.9 s and both must be there at 1.05 s. Stars, confetti and stored keys are
// then checked in turn.
TEST_F(LevelController, WinShowsThePanelAfterASecondAndStoresTheLevel) {
    startLevel("level5");
    gd().levelPassed = 3;  // a level pass only counts when it is higher
    main().gameWin(false);
    EXPECT_TRUE(gd().isLock());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);  // the world goes on behind the panel
    EXPECT_EQ(plays("win"), 1);
    seconds(0.9f);
    EXPECT_FALSE(gd().isWin);
    EXPECT_FALSE(shown("GameUI/PanelWin"));
    seconds(0.15f);
    EXPECT_TRUE(gd().isWin);
    EXPECT_TRUE(shown("GameUI/PanelWin"));
    EXPECT_FALSE(shown("GameUI/PanelWin/panel/btnTitle"));
    EXPECT_TRUE(shown("GameUI/PanelWin/panel/btnNext"));
    // The slide and the stars ignore the time scale.
    engine().time().timeScale = 0;
    // The stars pop in one after another, each with a note of its own.
    auto starsShown = [&] {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += at("star" + std::to_string(i))->getComponent<eng::ui::Image>()->enabled();
        return n;
    };
    const int notes = plays("click_ok_pro");
    EXPECT_EQ(starsShown(), 0);
    seconds(MainScript::kStarFirstSeconds);
    EXPECT_EQ(starsShown(), 1);
    seconds(MainScript::kStarGapSeconds);
    EXPECT_EQ(starsShown(), 2);
    seconds(MainScript::kStarGapSeconds);
    EXPECT_EQ(starsShown(), 3);
    EXPECT_EQ(plays("click_ok_pro"), notes + 3);
    EXPECT_NE(engine().find("confetti"), nullptr) << "the confetti follows the last star";
    seconds(game::Confetti::kLifeSeconds + 0.1f);
    EXPECT_EQ(engine().find("confetti"), nullptr) << "and is gone after a moment";
    EXPECT_NEAR(localY("GameUI/PanelWin/panel"), 40.0f, 0.01f);
    EXPECT_TRUE(log.contains("saving.."));
    // Winning level 5 stores 5 + 1 = 6, which beats the 3 set at the top of the test.
    EXPECT_EQ(stored("levelPassed"), 6);
    EXPECT_EQ(gd().levelPassed, 6);
    EXPECT_EQ(stored("tipRemain"), 1);
    EXPECT_EQ(stored("levelScore_5"), 1337);
    EXPECT_EQ(stored("levelStar_5"), 3);
    EXPECT_EQ(gd().lvStar[5], 3);
    EXPECT_TRUE(log.contains("1337tallscore 5"));
}

struct EndCase {
    const char* scene;
    const char* hidden;
    const char* kept;
    const char* scoreKey;  // "" when nothing is stored
};

TEST_F(LevelController, WinPanelButtonsAndKeysByLevel) {
    const EndCase cases[] = {
        {"tutorial", "btnTitle", "btnNext", "levelScore_0"},
        {"level20", "btnTitle", "btnNext", "levelScore_20"},
        {"level21", "btnNext", "btnTitle", "levelScore_21"},
        {"cake", "btnNext", "btnTitle", ""},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.scene);
        game::Singletons::reset();
        engine().store().deleteAll();
        startLevel(c.scene);
        // The tutorial's win yields 0 + 1 = 1, which must be higher than this value to be stored.
        gd().levelPassed = 0;
        main().gameWin(false);
        seconds(1.1f);
        EXPECT_FALSE(shown(std::string("GameUI/PanelWin/panel/") + c.hidden));
        EXPECT_TRUE(shown(std::string("GameUI/PanelWin/panel/") + c.kept));
        if (*c.scoreKey) {
            EXPECT_EQ(stored(c.scoreKey), 1337);
            // Swaps the five letters after "level": "levelScore_20" becomes "levelStar_20".
            EXPECT_EQ(stored(std::string(c.scoreKey).replace(5, 5, "Star")), 3);
        } else {
            // The cake scene's level number reads 0, so a win stored by number alone would land on
            // the tutorial's key.
            EXPECT_FALSE(engine().store().hasKey("levelScore_0"));
        }
        // The last level (and a scene without a number) passes no level.
        const bool passes = std::string(c.scene) == "tutorial" || std::string(c.scene) == "level20";
        EXPECT_EQ(engine().store().hasKey("levelPassed"), passes);
    }
}

// The stored score equals the 1337 a win gives, and an equal score is no improvement: the two
// stars stay two instead of becoming three, and no score line is logged. The sequence itself still
// plays on both calls.
TEST_F(LevelController, AWonLevelChangesNothingTheSecondTime) {
    engine().store().setInt("levelScore_5", 1337);
    engine().store().setInt("levelStar_5", 2);
    startLevel("level5");
    main().gameWin(false);
    seconds(1.1f);
    main().gameWin(false);  // runs the whole sequence again
    seconds(1.1f);
    EXPECT_EQ(plays("win"), 2);
    EXPECT_EQ(stored("levelStar_5"), 2);
    EXPECT_EQ(log.count("tallscore"), 0u);
    EXPECT_TRUE(gd().isWin);
}

// Three orders of winning and failing, each on a freshly started level. Sound counts run on
// through all three, while the end flags start afresh.
TEST_F(LevelController, TheOrderOfTheEnds) {
    // Failing after the win panel opened does nothing.
    startLevel("level5");
    main().gameWin(false);
    seconds(1.1f);
    main().gameFailed();
    seconds(1.1f);
    EXPECT_EQ(plays("gamelose"), 0);
    EXPECT_FALSE(shown("GameUI/PanelFail"));
    EXPECT_FALSE(gd().isFail);

    // A failed level can no longer be won.
    startLevel("level6");
    // The fail takes hold at once, so the gameWin right after it is refused: no sound, no panel,
    // no score. The 2.1 s outlast the one-second wait of either panel.
    main().gameFailed();
    main().gameWin(false);
    seconds(2.1f);
    EXPECT_EQ(plays("win"), 1);  // only the first level's
    EXPECT_FALSE(gd().isWin);
    EXPECT_FALSE(shown("GameUI/PanelWin"));
    EXPECT_FALSE(engine().store().hasKey("levelScore_6"));

    // A fail in the second after a win cuts in: both panels show.
    startLevel("level7");
    main().gameWin(false);
    // At 0.5 s the win is still pending and isWin is false, so the fail is accepted. The win's own
    // wait is not cancelled and ends at 1.0 s; the fail panel follows about a second after its
    // call, hence both are up by 1.6 s.
    seconds(0.5f);
    main().gameFailed();
    seconds(1.1f);
    EXPECT_TRUE(shown("GameUI/PanelWin"));
    EXPECT_TRUE(shown("GameUI/PanelFail"));
    EXPECT_TRUE(gd().isWin && gd().isFail);
}

TEST_F(LevelController, FailPraisesAndOffersMenuAndRetry) {
    startLevel("level9");
    main().gameFailed();
    EXPECT_TRUE(gd().isFail);
    EXPECT_TRUE(gd().isLock());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(plays("gamelose"), 1);
    seconds(0.9f);
    EXPECT_FALSE(shown("GameUI/PanelFail"));
    seconds(1.2f);
    EXPECT_TRUE(shown("GameUI/PanelFail"));
    EXPECT_NEAR(localY("GameUI/PanelFail/panel"), 40.0f, 0.5f);
    EXPECT_EQ(label("GameUI/PanelFail/panel/failTitle"), "¡EXCELENTE!");
    EXPECT_EQ(label("GameUI/PanelFail/panel/btnTitle"), engine().locale().text("btnTitle"));
    EXPECT_EQ(label("GameUI/PanelFail/panel/btnRetry"), engine().locale().text("btnRetry"));
    EXPECT_FALSE(engine().store().hasKey("levelScore_9"));
    EXPECT_FALSE(engine().store().hasKey("levelStar_9"));
    press("GameUI/PanelFail/panel/btnRetry");
    seconds(0.55f);
    EXPECT_EQ(transition().target(), "level9");
}

// A fade takes about half a second before it hands over to the transition. A press 0.2 s into it
// is logged and dropped, so at 0.55 s the target is still MainMenu, from the first press.
TEST_F(LevelController, ASecondFadeIsIgnoredWhileTheFirstRuns) {
    startLevel("level4");
    seconds(0.6f);                  // past the fade-in
    engine().time().timeScale = 0;  // fades run while paused
    press("GameUI/PanelWin/panel/btnTitle");
    seconds(0.2f);
    press("GameUI/PanelPause/panel/btnLevel");
    EXPECT_TRUE(log.contains("fade to 'LevelMenu' ignored"));
    EXPECT_FALSE(transition().busy());
    seconds(0.35f);
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), "MainMenu");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);  // the next scene does not start paused
}

// The screen goes black first, and only then does the scene fail to open. The mask must still be
// up at 0.6 s and gone by 2.2 s, with the same controller in charge and able to fade again.
TEST_F(LevelController, ARefusedSceneLiftsTheBlackAgain) {
    startLevel("level4");
    seconds(0.6f);
    main().fadeIn("NoSuchScene");
    seconds(0.6f);
    EXPECT_TRUE(shown("GameUI/mask"));
    seconds(1.6f);
    EXPECT_TRUE(log.contains("'NoSuchScene' did not open"));
    EXPECT_FALSE(shown("GameUI/mask"));
    EXPECT_EQ(gd().main.get(), &main());
    press("GameUI/PanelWin/panel/btnTitle");  // fades work again
    seconds(0.55f);
    EXPECT_EQ(transition().target(), "MainMenu");
}

// The two targets part at the last level: after level21 nextLevel goes to the menu while
// btnContinue stays on 21. The continued column is the current number plus one, held at 21: 4
// gives 5, 0 gives 1.
struct NextCase {
    const char* scene;
    const char* next;       // nextLevel and btnNext
    const char* continued;  // btnContinue
};

TEST_F(LevelController, NextLevelAndContinue) {
    // The next level is offered only where its scene is there; else the menu.
    const char* afterTutorial = engine().scenes().findScene("level1") ? "level1" : "LevelMenu";
    const NextCase cases[] = {
        {"level4", "level5", "level5"},
        {"level21", "LevelMenu", "level21"},
        {"tutorial", afterTutorial, "level1"},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.scene);
        startLevel(c.scene);
        seconds(0.6f);
        main().nextLevel();
        seconds(0.55f);
        EXPECT_EQ(transition().target(), c.next);
        seconds(1.0f);  // the transition ends (the scene is not there)
        startLevel(c.scene);
        main().buttonHandler(at("GameUI/PanelPause/panel/btnRestart"));
        EXPECT_EQ(transition().target(), c.scene);
        seconds(1.0f);
        const int pops = plays("pop");
        // The handler goes by the object's name, so a bare object called btnContinue serves as the
        // button.
        main().buttonHandler(make("btnContinue"));
        EXPECT_EQ(transition().target(), c.continued);
        EXPECT_EQ(plays("pop"), pops + 1);
        seconds(1.0f);
    }
}

TEST_F(LevelController, EveryPuzzleLeadsOnToTheNextOne) {
    // With all eighteen puzzles shipped, "Siguiente" walks the whole row.
    for (int level = 4; level < 21; ++level) {
        SCOPED_TRACE(level);
        startLevel("level" + std::to_string(level));
        seconds(0.6f);
        main().nextLevel();
        seconds(0.55f);
        EXPECT_EQ(transition().target(), "level" + std::to_string(level + 1));
        seconds(1.0f);
    }
}

TEST_F(LevelController, PauseStopsTimeAndShowsItsPanel) {
    startLevel("level4");
    press("GameUI/btnPause");
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("GameUI/PanelPause"));
    press("GameUI/PanelPause/panel/btnPauseClose");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown("GameUI/PanelPause"));
    main().buttonHandler(nullptr);  // nothing pressed: nothing happens
    main().OnClick(nullptr);
}

TEST_F(LevelController, QuestPopUpKeepsItsLastTexts) {
    startLevel("level1");
    auto* rt = at("GameUI/popup_quest")->getComponent<eng::ui::RectTransform>();
    main().PopUpQuest("Busca la harina", "Habla con Rosalba", false);
    EXPECT_EQ(plays("brain"), 1);
    EXPECT_TRUE(shown("GameUI/popup_quest/spr_tick"));
    EXPECT_FALSE(shown("GameUI/popup_quest/spr_complete"));
    seconds(0.55f);
    EXPECT_NEAR(rt->anchoredPosition.y, -24.0f, 0.01f);
    EXPECT_FLOAT_EQ(at("GameUI/popup_quest")->getComponent<eng::ui::CanvasGroup>()->alpha, 1.0f);
    // Comes while the first pop-up is still up. Empty strings leave the labels as they were, while
    // the true flag swaps the tick for the complete sign.
    main().PopUpQuest("", "", true);
    EXPECT_EQ(label("GameUI/popup_quest/Text"), "Busca la harina");
    EXPECT_EQ(label("GameUI/popup_quest/Text/Text_small"), "Habla con Rosalba");
    EXPECT_FALSE(shown("GameUI/popup_quest/spr_tick"));
    EXPECT_TRUE(shown("GameUI/popup_quest/spr_complete"));
    seconds(5.1f);
    EXPECT_NEAR(rt->anchoredPosition.y, 150.0f, 0.01f);
    EXPECT_FLOAT_EQ(at("GameUI/popup_quest")->getComponent<eng::ui::CanvasGroup>()->alpha, 0.0f);
}

// The panel comes to rest at x = -430, holds, and by 4.15 s (0.55 + 3.6) is out at -810 and
// transparent.
TEST_F(LevelController, BrainPanelComesAndGoes) {
    startLevel("level1");
    main().PopUpBrainPanel("¡Muy bien!", "Identificación de colores");
    seconds(0.55f);
    EXPECT_NEAR(at("GameUI/brain")->transform().localPosition().x, -430.0f, 0.01f);
    EXPECT_EQ(label("GameUI/brain/Text"), "¡Muy bien!");
    EXPECT_EQ(label("GameUI/brain/Text/Text_small"), "Identificación de colores");
    seconds(3.6f);
    EXPECT_NEAR(at("GameUI/brain")->transform().localPosition().x, -810.0f, 0.01f);
    EXPECT_FLOAT_EQ(at("GameUI/brain")->getComponent<eng::ui::CanvasGroup>()->alpha, 0.0f);
}

// Nothing shows at 0.25 s, the line is fully opaque by 0.6 s and transparent again by 4.6 s. The
// last check reads the alpha alone, not whether the object is inactive.
TEST_F(LevelController, SubtitleShowsAfterADelayAndFades) {
    startLevel("level2");
    main().addSubtitle("¡Vamos, soldados!");
    seconds(0.25f);
    EXPECT_FALSE(shown("GameUI/subs_base"));
    seconds(0.35f);
    EXPECT_TRUE(shown("GameUI/subs_base"));
    EXPECT_EQ(label("GameUI/subs_base"), "¡Vamos, soldados!");
    EXPECT_FLOAT_EQ(at("GameUI/subs_base")->getComponent<eng::ui::CanvasGroup>()->alpha, 1.0f);
    seconds(4.0f);
    EXPECT_FLOAT_EQ(at("GameUI/subs_base")->getComponent<eng::ui::CanvasGroup>()->alpha, 0.0f);
}

// Two waits for the same clip must not merge or replace each other, hence two "pop" plays within
// 0.6 s. The one-second sound keeps its own time and comes by 1.1 s.
TEST_F(LevelController, DelayedSoundsWaitSideBySide) {
    startLevel("level4");
    MainScript::playSoundDelayed("pop", 0.5f);
    MainScript::playSoundDelayed("pop", 0.5f);
    MainScript::playSoundDelayed("brain", 1.0f);
    seconds(0.6f);
    EXPECT_EQ(plays("pop"), 2);
    EXPECT_EQ(plays("brain"), 0);
    seconds(0.5f);
    EXPECT_EQ(plays("brain"), 1);
}

// The tree holds two objects named x: one inside the inactive a, one directly below root.
// Depth-first order enters a first and so returns the deeper one; a breadth-first search would
// return the other. The root itself counts as a match, and a null root gives null.
TEST_F(LevelController, ChildLookupIsDepthFirstWithInactiveOnes) {
    eng::GameObject* root = make("root");
    eng::GameObject* a = make("a", root);
    eng::GameObject* deep = make("x", a);
    make("x", root);
    a->setActive(false);
    EXPECT_EQ(MainScript::getChildGameObject(root, "x"), deep);
    EXPECT_EQ(MainScript::getChildGameObject(root, "root"), root);
    EXPECT_EQ(MainScript::getChildGameObject(root, "none"), nullptr);
    EXPECT_EQ(MainScript::getChildGameObject(nullptr, "x"), nullptr);
}

// A number needs digits right after "level". A bare "level", other characters in their place, or a
// value as large as 99999999999 give nullopt, so level_flow counts as a scene without a number.
// The prefix is case-sensitive, which keeps LevelMenu out.
TEST_F(LevelController, LevelNumbers) {
    EXPECT_EQ(MainScript::levelNumberOf("tutorial"), 0);
    EXPECT_EQ(MainScript::levelNumberOf("level12"), 12);
    EXPECT_EQ(MainScript::levelNumberOf("level"), std::nullopt);
    EXPECT_EQ(MainScript::levelNumberOf("level_flow"), std::nullopt);
    EXPECT_EQ(MainScript::levelNumberOf("level99999999999"), std::nullopt);
    EXPECT_EQ(MainScript::levelNumberOf("LevelMenu"), std::nullopt);
}

// The scene holds nothing but GameUI with its MainScript. Each missing part may cost only its own
// step: the pop-ups and the subtitle must come through without their objects, and the win still
// stores its score.
TEST_F(LevelController, ALevelWithoutItsPanelsSkipsTheirSteps) {
    startLevel("level4", R"({"objects": [{"name": "GameUI", "components": [{"type": "MainScript"}]}]})");
    EXPECT_TRUE(log.contains("no mask"));
    EXPECT_TRUE(log.contains("no instruction panel"));
    EXPECT_FALSE(game::GameData::PanelTaskUp());
    EXPECT_EQ(game::GameData::getPetSkeleton(), nullptr);
    main().PopUpQuest("a", "b", false);
    main().PopUpBrainPanel("a", "b");
    main().addSubtitle("a");
    main().gameWin(false);
    seconds(1.1f);
    EXPECT_TRUE(log.contains("no win panel"));
    EXPECT_EQ(stored("levelScore_4"), 1337);  // the progress is kept all the same
    main().OnClick(at("GameUI"));
    main().nextLevel();  // no mask: straight to the transition
    EXPECT_EQ(transition().target(), "level5");
}

// No level is started, so there is no controller behind gd().main. The static queries must answer
// false and null and log the reason instead of following the pointer.
TEST_F(LevelController, PanelQueriesOutsideALevel) {
    EXPECT_FALSE(game::GameData::PanelTaskUp());
    EXPECT_EQ(game::GameData::getPetSkeleton(), nullptr);
    EXPECT_TRUE(log.contains("no level controller is running"));
}

}  // namespace
