// The tutorial's cards and the small presentation components: a chain of
// cards that pauses the world while each is up, the pop-in that hides again,
// the group fade and the localised label.
#include "engine/core/game_object.h"
#include "engine/services/localization.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/flow/fade_in.h"
#include "game/flow/fader.h"
#include "game/flow/text_localizer.h"
#include "game/flow/tutorial_script.h"
#include "game/state/singletons.h"
#include "game/world/level1.h"
#include "tests/support/test_engine.h"

namespace {

// Runs the tutorial's flow components in small scenes written as JSON strings, then steps the
// engine by frames or seconds and compares what the objects show with the expected timeline. The
// fixture installs the UI on a fresh engine and resets the game singletons around the test,
// because the pause state is read through the shared Level1 instance. Its helpers find objects by
// name and read alpha and pause, so a test is a list of waits with checks between them. The waits
// add up: a check's time is the sum of the steps before it, so changing one step shifts the later
// checks.
class TutorialCards : public test::EngineFixture {
protected:
    // The base set-up comes first because installUi needs its engine. The singletons are reset
    // here as well as in TearDown, so an instance left over from elsewhere cannot answer paused().
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        eng::ui::installUi(engine());
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }
    // Inactive objects are searched too, since a closed or waiting card is inactive. The name must
    // exist: a miss records a failure but still returns null, and callers use the result directly.
    eng::GameObject* at(const std::string& name) {
        eng::GameObject* o = engine().findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // The card and badge scenes list no CanvasGroup, so reading their alpha relies on one having
    // been added by the time frames have run.
    float alphaOf(const std::string& name) { return at(name)->getComponent<eng::ui::CanvasGroup>()->alpha; }
    // Without a Level1 instance the world counts as not paused.
    bool paused() { return game::Level1::instance.get() && game::Level1::instance->paused; }
};

// Builds one card's JSON. An empty next leaves the NextTutorial key out, which ends the chain;
// otherwise the name gets an "@" in front to make it an object reference, so next "c2" becomes
// "@c2".
std::string card(const std::string& name, const std::string& next, bool active) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"}, {"type": "TutorialScript", "TimeToNextTutorial": 2)" +
           (next.empty() ? "" : R"(, "NextTutorial": "@)" + next + "\"") + "}]}";
}

TEST_F(TutorialCards, ClosingACardHidesItAndShowsTheNextTwoSecondsLaterWithTheWorldPausedAgain) {
    loadScene(R"({"objects": [{"name": "level", "components": [{"type": "Level1"}]}, )" + card("c1", "c2", true) +
                  ", " + card("c2", "c3", false) + ", " + card("c3", "", false) + "]}",
              "tutorial");
    frames(1);
    EXPECT_TRUE(paused());
    EXPECT_FLOAT_EQ(alphaOf("c1"), 0);  // the pop-in waits 0.7 s
    // Longer than the 0.7 s wait plus the pop-in itself, so alpha and scale have settled at 1.
    seconds(1.2f);
    EXPECT_NEAR(alphaOf("c1"), 1, 1e-3f);
    EXPECT_NEAR(at("c1")->transform().localScale().x, 1, 1e-3f);

    at("c1")->getComponent<game::TutorialScript>()->CloseTutorial();
    // No frame runs between the close and this check: the world resumes at once, before the card
    // has gone.
    EXPECT_FALSE(paused());
    seconds(0.4f);
    EXPECT_TRUE(at("c1")->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(at("c1")->activeSelf());
    EXPECT_FALSE(at("c2")->activeSelf());
    seconds(1.3f);  // 1.9 s after the close
    EXPECT_FALSE(at("c2")->activeSelf());
    EXPECT_FALSE(paused());
    seconds(0.2f);
    EXPECT_TRUE(at("c2")->activeSelf());
    EXPECT_TRUE(paused());
    seconds(1.2f);
    EXPECT_NEAR(alphaOf("c2"), 1, 1e-3f);
    // c2 has not been closed, so the chain must stop at it however long it stays up.
    EXPECT_FALSE(at("c3")->activeSelf());
}

// The checks bracket the badge's life: hidden at 0.9 s, before its delay of 1 s, full at 2.1 s and
// 3.9 s, gone at 5.1 s.
TEST_F(TutorialCards, APopInWithHideAfterShowsFromItsDelayAndIsGoneAtFiveSeconds) {
    loadScene(R"({"objects": [{"name": "badge", "scale": [2, 2, 1], "components": [{"type": "RectTransform"},
        {"type": "FadeIn", "delay": 1, "hideAfter": true, "startHidden": true}]}]})");
    frames(1);
    EXPECT_FLOAT_EQ(alphaOf("badge"), 0);
    seconds(0.9f);
    EXPECT_FLOAT_EQ(alphaOf("badge"), 0);
    seconds(1.2f);  // 2.1 s
    EXPECT_NEAR(alphaOf("badge"), 1, 1e-3f);
    // The pop-in must end at the scale the scene gave the object, here 2, and not at 1.
    EXPECT_NEAR(at("badge")->transform().localScale().x, 2, 0.05f);
    seconds(1.8f);  // 3.9 s
    EXPECT_NEAR(alphaOf("badge"), 1, 1e-3f);
    seconds(1.2f);  // 5.1 s
    EXPECT_NEAR(alphaOf("badge"), 0, 1e-3f);
}

TEST_F(TutorialCards, AFadeOutHalvesTheAlphaHalfwayAndEndsIgnoringTouches) {
    loadScene(R"({"objects": [{"name": "group", "components": [{"type": "RectTransform"},
        {"type": "CanvasGroup", "alpha": 0.6}, {"type": "Fader", "duration": 0.5}]}]})");
    frames(1);
    at("group")->getComponent<game::Fader>()->FadeOut();
    seconds(0.25f);
    // The fade starts from the current alpha and takes the whole duration: 0.6 * (1 - 0.25 / 0.5)
    // = 0.3. A fixed rate of one full alpha per 0.5 s would give 0.1 here.
    EXPECT_NEAR(alphaOf("group"), 0.3f, 0.02f);
    auto* g = at("group")->getComponent<eng::ui::CanvasGroup>();
    // Halfway through, the group still takes touches; the flags drop by the end of the fade.
    EXPECT_TRUE(g->blocksRaycasts);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(g->alpha, 0);
    EXPECT_FALSE(g->interactable);
    EXPECT_FALSE(g->blocksRaycasts);
    at("group")->getComponent<game::Fader>()->FadeIn();
    seconds(0.6f);
    // Fading in goes to full alpha, not back to the 0.6 the scene started with.
    EXPECT_FLOAT_EQ(g->alpha, 1);
    EXPECT_TRUE(g->interactable && g->blocksRaycasts);
}

TEST_F(TutorialCards, ALocalisedLabelFollowsTheLanguageAndOneWithoutKeyRemovesItself) {
    // Set before the scene loads, so the label's first fill is already Spanish.
    ASSERT_TRUE(engine().locale().setLanguage("es"));
    loadScene(R"({"objects": [
        {"name": "keyed", "components": [{"type": "Text", "text": "?"}, {"type": "TextLocalizer", "key": "tutorial/card_point"}]},
        {"name": "bare", "components": [{"type": "Text", "text": "keep"}, {"type": "TextLocalizer"}]}]})");
    frames(2);
    EXPECT_EQ(at("keyed")->getComponent<eng::ui::Text>()->text, "Toca el suelo y el general caminará hasta allí.");
    EXPECT_EQ(at("bare")->getComponent<eng::ui::Text>()->text, "keep");
    // The localizer alone is gone; the object and its Text stay, with the text untouched.
    EXPECT_EQ(at("bare")->getComponent<game::TextLocalizer>(), nullptr);
    // A change of language refills the label from the new table.
    ASSERT_TRUE(engine().locale().setLanguage("en"));
    frames(1);
    EXPECT_EQ(at("keyed")->getComponent<eng::ui::Text>()->text, "Tap the ground and the general will walk there.");
}

}  // namespace
