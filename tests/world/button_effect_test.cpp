// The world button: press feedback that always comes back to rest, the
// wrong choice, the click sounds by level, the OK button's fill delay, the
// refusal under the instruction panel, the tree and the controller calls.
#include "game/world/button_effect.h"
#include "engine/core/game_object.h"
#include "engine/render/components/text_mesh.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/world/button_fixture.h"

#include <glm/gtx/string_cast.hpp>

namespace {

using worldtest::ButtonFixture;
using worldtest::worldButton;

// Applies to each axis of a scale on its own, and is far finer than the 0.3 a press adds or
// removes, so a half-finished animation does not pass as rest.
constexpr float kTolerance = 1e-3f;

bool near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(kTolerance))); }

// The squash is read straight after the press with no frame in between, so it has to be applied
// inside the press call itself. The scale then goes 1.7, 2.3 at 0.15 s, and 2 again after the
// release.
TEST_F(ButtonFixture, WorldPressSquashesPopsAndSettlesBackAtRest) {
    open("level1", worldButton("b", R"("wrongChoice": false)"));
    // Must match the "scale": 2 that worldButton writes. The other tests spell out the same
    // numbers, 2 at rest and 1.7 (2 - 0.3) when squashed, so changing the fixture's scale breaks
    // them too.
    const glm::vec3 rest(2);
    press("b");
    EXPECT_TRUE(near(scaleOf("b"), rest - glm::vec3(0.3f))) << glm::to_string(scaleOf("b"));
    seconds(0.15f);
    EXPECT_TRUE(near(scaleOf("b"), rest + glm::vec3(0.3f))) << glm::to_string(scaleOf("b"));
    release("b");
    seconds(0.6f);
    EXPECT_TRUE(near(scaleOf("b"), rest)) << glm::to_string(scaleOf("b"));
    EXPECT_EQ(plays("drag_stop"), 1);
}

TEST_F(ButtonFixture, AButtonThatDoesNotAnimateKeepsItsPressedScale) {
    open("level1", worldButton("b", R"("wrongChoice": false, "DoNotAnimate": true)"));
    press("b");
    release("b");
    // The same 0.6 s that brings an animated button back to 2 leaves this one at 1.7.
    seconds(0.6f);
    EXPECT_TRUE(near(scaleOf("b"), glm::vec3(1.7f))) << glm::to_string(scaleOf("b"));
}

TEST_F(ButtonFixture, HudPressSquashesAndComesBackToRest) {
    open("level1", worldButton("b", R"("wrongChoice": false)"));
    // The HUD route is called directly, because press() goes through onPointerDown. Here the sound
    // is "drag" on the very first press, and the scale is back at 2 within 0.25 s.
    button("b").onUiPress({});
    EXPECT_TRUE(near(scaleOf("b"), glm::vec3(1.7f)));
    EXPECT_EQ(plays("drag"), 1);
    seconds(0.25f);
    EXPECT_TRUE(near(scaleOf("b"), glm::vec3(2))) << glm::to_string(scaleOf("b"));
}

TEST_F(ButtonFixture, AWrongChoiceShakesRedOnceAndTheGeneralSaysNope) {
    // With no fields given, wrongChoice keeps the component's default, and the checks below depend
    // on that default meaning a wrong choice.
    open("level1", worldButton("b", ""));
    auto* sprite = at("b")->getComponent<eng::SpriteRenderer>();
    auto* zorv = at("zorv")->getComponent<eng::SkeletonAnimation>();
    press("b");
    EXPECT_EQ(plays("click_bad"), 1);
    EXPECT_EQ(zorv->currentAnimationName(0), "nope");
    EXPECT_EQ(sprite->color, (eng::Color{1, 0, 0, 1}));
    release("b");
    seconds(0.1f);
    // Still tinted: a second press does not start the shake again.
    press("b");
    EXPECT_EQ(plays("click_bad"), 1);
    // Counted from the second press, so about 0.7 s after the first: the tint, the tilt and the
    // "nope" animation must all have ended by then.
    seconds(0.6f);
    EXPECT_EQ(plays("drag_stop"), 0);
    EXPECT_EQ(sprite->color, eng::Color::white());
    EXPECT_NEAR(at("b")->transform().eulerAngles().z, 0, 0.01f);
    EXPECT_EQ(zorv->currentAnimationName(0), "idle");
    // Neither a press sound nor a squash: the wrong choice is the whole press.
    EXPECT_EQ(plays("click_ok_pro") + plays("drag"), 0);
    EXPECT_TRUE(near(scaleOf("b"), glm::vec3(2)));
}

TEST_F(ButtonFixture, TheFirstPressSoundsBrightExceptInTheFirstLevel) {
    struct Case {
        int level;
        int clickOk;
        int drag;
    };
    // Each case presses twice. Level 2 gives one click_ok_pro and then one drag, while level 1
    // gives drag both times, hence 0 and 2.
    for (const Case& c : {Case{2, 1, 1}, Case{1, 0, 2}, Case{3, 1, 1}}) {
        SCOPED_TRACE(c.level);
        // The test framework has already run SetUp once and runs TearDown after the body, so this
        // order keeps the calls paired. Without the restart, the recorded plays of one case would
        // add to the counts of the next.
        TearDown();
        SetUp();
        open("level1", worldButton("b", R"("wrongChoice": false)"));
        // Can only be set once open() has created the level. The scene name is the same in all
        // three cases, so this number alone makes the difference.
        level()->current_level = c.level;
        press("b");
        release("b");
        press("b");
        EXPECT_EQ(plays("click_ok_pro"), c.clickOk);
        EXPECT_EQ(plays("drag"), c.drag);
    }
}

TEST_F(ButtonFixture, WorldButtonsIgnoreTheChildWhileTheInstructionsAreUp) {
    open("level1", worldButton("b", R"("wrongChoice": false, "FunctionToCall": "CloseHUD")"),
         /*closeInstructions=*/false);
    // open() waits a second only when it closes the panel, so the wait is made here, and the
    // assert confirms that the panel is still up before the press.
    seconds(1);
    ASSERT_TRUE(game::GameData::PanelTaskUp());
    press("b");
    release("b");
    EXPECT_TRUE(log.contains("panel is up!"));
    // Play counts cannot be negative, so a sum of zero means that none of the three clips played.
    EXPECT_EQ(plays("click_ok_pro") + plays("drag") + plays("drag_stop"), 0);
    EXPECT_FALSE(log.contains("calling CloseHUD"));
    EXPECT_TRUE(near(scaleOf("b"), glm::vec3(2)));
}

TEST_F(ButtonFixture, ReleaseCallsTheNamedOperationOfTheController) {
    // worldButton starts its text with a comma, which lets objects be chained after the base
    // scene. The second button sits at x = 3, clear of the first.
    open("level1", worldButton("b", R"("wrongChoice": false, "FunctionToCall": "CloseHUD")") +
                       worldButton("c", R"("wrongChoice": false, "FunctionToCall": "NoSuchOperation")", 3) +
                       R"(, {"name": "food_button", "active": false})");
    // Must be set before the release, since the effect of CloseHUD is checked through this object,
    // which starts inactive.
    level()->btn_food = at("food_button");
    release("b");
    EXPECT_TRUE(log.contains("calling CloseHUD"));
    EXPECT_TRUE(at("food_button")->activeSelf());  // the HUD back in its button state
    EXPECT_FALSE(log.contains("'CloseHUD' is not built yet"));
    // An unknown name is told once and changes nothing.
    release("c");
    release("c");
    EXPECT_EQ(log.count("'NoSuchOperation' is not built yet"), 1u);
}

TEST_F(ButtonFixture, FoodOnHorsebackOnlyCallsOut) {
    open("level1", worldButton("food", R"("id": "food")") +
                       R"(, {"name": "bubble", "active": false, "components": [{"type": "TextMesh"}]})");
    level()->BubblePlayer = at("bubble");
    game::MoveToClickInput::riding = true;
    button("food").onUiRelease({});
    const std::string said = at("bubble")->getComponent<eng::TextMesh>()->text;
    // Either line is accepted, so the test does not depend on which one is picked.
    EXPECT_TRUE(said == "Estoy en caballo!" || said == "Necesito bajar primero!") << said;
    EXPECT_TRUE(at("bubble")->activeSelf());
    // Hidden by hand so that the last check sees only what the release on foot does, not the
    // bubble left from the ride.
    at("bubble")->setActive(false);
    game::MoveToClickInput::riding = false;
    button("food").onUiRelease({});
    EXPECT_FALSE(at("bubble")->activeSelf()) << "on foot the panel opens and the general says nothing";
}

TEST_F(ButtonFixture, ATreeFallsOnTheEleventhChopWithinReach) {
    // substr(1) drops worldButton's leading comma, because the button is the first entry in the
    // tree's children list. Its local x is 0, so it stands with the tree at x = 1.
    open("level1", R"(, {"name": "tree", "position": [1, 0, 0], "children": [)" +
                       worldButton("chop", R"("id": "quest_tree", "wrongChoice": false)").substr(1) + "]}");
    at("zorv")->transform().setPosition({-1, 0, 0});  // 2 units away: too far
    press("chop");
    EXPECT_TRUE(log.contains("too far!"));
    // A refused chop must not cost the tree any life, or the count of eleven below would be off.
    EXPECT_EQ(button("chop").treeLife(), game::ButtonEffect::kTreeLife);
    // One unit from the tree, which is within reach.
    at("zorv")->transform().setPosition({0, 0, 0});
    // The wood counts only for a mission under way (before one, the tree grows back).
    level()->on_quest = true;
    level()->npc_quest = at("zorv");
    for (int i = 0; i < 10; ++i) press("chop");
    EXPECT_TRUE(at("tree")->activeSelf());
    press("chop");
    EXPECT_FALSE(at("tree")->activeSelf());
    int wood = 0;
    // The chop sound has eight variants, 01 to 08, and the test does not fix which one plays, so
    // it adds them all up. Eleven chops landed; the refused one adds nothing.
    for (int i = 1; i <= 8; ++i) wood += plays("bullet_impact_wood_light_0" + std::to_string(i));
    EXPECT_EQ(wood, 11);
}

// The instruction panel's OK button: a fill bar (child 0) and a check (child 1).
std::string okButton() {
    // The nesting matters: the test expects closing to turn off both the button's parent,
    // okContainer, and its grandparent, okPanel.
    return R"(, {"name": "okCanvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "okPanel", "components": [{"type": "RectTransform"}], "children": [
        {"name": "okContainer", "components": [{"type": "RectTransform"}], "children": [
          {"name": "ok", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                        {"type": "ButtonEffect", "btn_consigna_ok": true}],
           "children": [
             {"name": "fill", "components": [{"type": "RectTransform", "sizeDelta": [200, 40]}, {"type": "Image"}]},
             {"name": "check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}]})";
}

TEST_F(ButtonFixture, TheOkButtonIgnoresReleasesWhileItFills) {
    struct Case {
        const char* scene;
        float fillSeconds;
    };
    for (const Case& c : {Case{"level1", 2.0f}, Case{"tutorial", 1.0f}}) {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        // Loads the scene directly, without the extra frame open() runs, so the fill time is
        // counted from the load.
        loadScene(worldtest::buttonScene(okButton()), c.scene);
        // Stops 0.15 s short of full: at 1.85 s in level1 and 0.85 s in tutorial. The 0.6 s that
        // follows takes the bar past the end, to 2.45 s and 1.45 s.
        seconds(c.fillSeconds - 0.15f);
        button("ok").onUiRelease({});
        seconds(0.6f);
        EXPECT_TRUE(at("okContainer")->activeSelf()) << "a release while filling closed the panel";
        EXPECT_TRUE(button("ok").canBeClicked());
        // Filled: the bar reaches its full length and the check shows whole.
        EXPECT_NEAR(at("fill")->getComponent<eng::ui::RectTransform>()->offsetMax().x, 0.1f, 1e-3f);
        EXPECT_FLOAT_EQ(at("check")->getComponent<eng::ui::Image>()->color.a, 1);
        button("ok").onUiRelease({});
        // The same wait as after the ignored release, so the two releases differ only in whether
        // the bar was full.
        seconds(0.6f);
        EXPECT_FALSE(at("okContainer")->activeSelf());
        EXPECT_FALSE(at("okPanel")->activeSelf());
    }
}

TEST_F(ButtonFixture, TheMuleAndAttackButtonsKeepTheGeneralFromWalkingWhileHovered) {
    open("level1", worldButton("mule", R"("id": "mula")") + worldButton("other", R"("id": "quest")", 3));
    // Hovering a button with another id must leave the flag alone; only then does the mule button
    // raise it, and leaving that button clears it.
    button("other").onPointerEnter({});
    EXPECT_FALSE(level()->above_button);
    button("mule").onPointerEnter({});
    EXPECT_TRUE(level()->above_button);
    button("mule").onPointerExit({});
    EXPECT_FALSE(level()->above_button);
}

TEST_F(ButtonFixture, AnAttackButtonGoesAwayAQuarterSecondAfterItsPress) {
    open("level1", R"(, {"name": "enemy", "children": [)" +
                       worldButton("attack", R"("id": "attack", "wrongChoice": false)").substr(1) + "]}");
    button("attack").onPointerEnter({});
    ASSERT_TRUE(level()->above_button);
    press("attack");
    EXPECT_EQ(plays("click_ok_pro") + plays("drag"), 0);  // the attack makes its own noise
    // The two checks bracket the quarter second: still there at 0.2 s, gone at 0.3 s.
    seconds(0.2f);
    EXPECT_TRUE(at("attack")->activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(at("attack")->activeSelf());
    // No pointer exit was sent, so the button's going away has to clear the flag. Left raised, it
    // would keep the general from walking with no button there to leave.
    EXPECT_FALSE(level()->above_button);
}

TEST_F(ButtonFixture, TheRideButtonGetsTheGeneralOnAndOffTheHorse) {
    open("tutorial",
         R"(, {"template": "WORLD_PLAYER"})" + worldButton("ride", R"("id": "ride", "wrongChoice": false)"));
    // SetUp puts riding to false, so a true here can only have come from loading the scene.
    ASSERT_TRUE(game::MoveToClickInput::riding);  // every world scene starts mounted
    press("ride");
    EXPECT_TRUE(log.contains("ride clicked"));
    EXPECT_FALSE(game::MoveToClickInput::riding);
    seconds(1);
    press("ride");
    EXPECT_TRUE(game::MoveToClickInput::riding);
}

}  // namespace
