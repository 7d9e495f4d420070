// The cake level's rounds on the shipped scene: when the first colour comes,
// which bowl is asked for, a round from bowl to cake, the presses refused
// and the close-up after the fourth layer.
#include "engine/render/components/camera.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/cake/cake_names.h"
#include "tests/cake/cake_fixture.h"

#include <set>

namespace {

using caketest::CakeFixture;
namespace n = game::cake_names;

// These tests play the shipped cake scene through simulated taps and engine time, then judge the
// outcome by log lines, the level's state, Rosalba's bones and animations, and the recorded
// sounds. Most begin with open(), which closes the instruction panel and waits for the first
// colour; open(false) stops earlier so the panel can be examined. A round runs from the asked
// bowl, which sets hasColor, to the cake, which sets doing_cake, and ends with relleno_id raised
// by one and a new colour chosen. The waits follow that order, so a changed duration in the level
// can make a check look at the wrong phase.
class Level3Test : public CakeFixture {
protected:
    std::string brainSkill() {
        eng::GameObject* small = engine().findByPath("GameUI/brain/Text/Text_small");
        return small ? small->getComponent<eng::ui::Text>()->text : "";
    }
};

TEST_F(Level3Test, TheFirstColourWaitsForTheInstructionPanelAndComesOnce) {
    open(false);
    // With the panel still up, time alone must not bring a colour, so neither the log line nor
    // opened() may appear.
    seconds(3);
    EXPECT_FALSE(log.contains("final choice"));
    EXPECT_FALSE(level()->opened());
    game::GameData::getInstance().main->closeConsigna();
    // The choice is logged within two frames of closing the panel, well before the opening time
    // that open() normally waits out.
    frames(2);
    EXPECT_EQ(log.count("final choice"), 1u);
    // Four seconds cover the 2.5 s delay before the colour is spoken, which the last check needs,
    // and would also reveal a second choice.
    seconds(4);
    EXPECT_EQ(log.count("final choice"), 1u);
    EXPECT_EQ(girl()->currentAnimationName(0), n::kAnimIdle);
    // Named on screen in its colour, and aloud 2.5 s after "we choose the cream".
    game::BowlLogic& target = bowl(targetBowl());
    auto* label = engine().find(n::kColorText)->getComponent<eng::ui::Text>();
    EXPECT_EQ(label->text, target.cream_color_name);
    EXPECT_EQ(label->color, target.cream_color);
    EXPECT_EQ(plays("va/elegimos_crema"), 1);
    // The four colour names of this scene carry no accents, so the name shown on screen also
    // serves as the clip name.
    EXPECT_EQ(plays("va/" + target.cream_color_name), 1);
}

TEST_F(Level3Test, TheSceneHidesTheHintAndSkipAndTitlesTheActivity) {
    open(false);
    // Both buttons should be inactive, hence the lookup that includes inactive objects.
    EXPECT_FALSE(engine().findIncludingInactive("btnHint")->activeSelf());
    EXPECT_FALSE(engine().findIncludingInactive("btnSkip")->activeSelf());
    eng::GameObject* title = engine().findIncludingInactive("descripcion");
    EXPECT_EQ(title->getComponent<eng::ui::Text>()->text, "¡Ayudemos a Rosalba a decorar la torta!");
    EXPECT_EQ(level()->bowls.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(bowl(bowlName(i)).isBowl()) << i;
    EXPECT_TRUE(engine().find(n::kTortaClick)->getComponent<game::BowlLogic>()->isTorta());
    seconds(1);
    EXPECT_EQ(plays("va/rosalba_torta"), 1);  // the title, spoken while it shows
}

TEST_F(Level3Test, FourBowlsShowFourColours) {
    open();
    std::set<std::string> names;
    // A set drops duplicates, so two bowls sharing a colour would leave fewer than four names and
    // fail the comparison.
    for (int i = 0; i < 4; ++i) names.insert(bowl(bowlName(i)).cream_color_name);
    EXPECT_EQ(names, (std::set<std::string>{"AMARILLO", "AZUL", "ROJO", "VERDE"}));
}

TEST_F(Level3Test, TheFirstTargetIsNeverTheFirstBowl) {
    std::set<int> firsts;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        // The seed has to be set before open(), because the first target is drawn while the level
        // opens.
        engine().random().seed(seed);
        open();
        firsts.insert(level()->last_selected_bowl);
    }
    EXPECT_FALSE(firsts.contains(0));
    // Comparing the whole set also proves that the twelve seeds reach each allowed bowl, not
    // merely that bowl 0 is avoided.
    EXPECT_EQ(firsts, (std::set<int>{1, 2, 3}));
}

TEST_F(Level3Test, RandomExceptLeavesOutTheDisallowedValue) {
    open(false);
    struct Case {
        int lower, upper, disallowed;
        std::set<int> expected;
    };
    // The lower bound can be drawn and the upper cannot: 0 to 4 without 2 leaves 0, 1 and 3.
    const Case cases[] = {
        {0, 4, -1, {1, 2, 3}},  // before any choice the first cannot come
        {0, 4, 2, {0, 1, 3}},  {0, 4, 3, {0, 1, 2}},
        {0, 2, 0, {1}},        {0, 1, 0, {0}},  // a single value is the answer, whatever is disallowed
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most three expected values, 400 draws make it practically impossible to miss one
        // by chance.
        for (int i = 0; i < 400; ++i) seen.insert(level()->RandomExcept(c.lower, c.upper, c.disallowed));
        EXPECT_EQ(seen, c.expected) << c.lower << ".." << c.upper << " without " << c.disallowed;
    }
}

TEST_F(Level3Test, ARoundFetchesTheNamedBowlAndFillsTheFirstLayer) {
    open();
    // Copied now because the level overwrites last_selected_bowl when it chooses the next colour
    // at the end of the round.
    const int first = level()->last_selected_bowl;
    game::BowlLogic& target = bowl(targetBowl());
    tap(targetBowl());
    // The walk takes 1.0 s and the picking up another 0.9 s, so at 1.05 s she has the colour but
    // the pick animation is still running.
    seconds(1.05f);
    EXPECT_TRUE(level()->hasColor);
    EXPECT_EQ(level()->saved_color, target.cream_color);
    EXPECT_EQ(brainSkill(), n::kSkillInstructions);
    EXPECT_EQ(girl()->currentAnimationName(0), n::kAnimPick);
    EXPECT_EQ(girl()->findSlot(n::kSlotCream)->baseColour, target.cream_color);

    tap("torta_click");  // still picking it up
    EXPECT_TRUE(log.contains("busy!"));
    // This brings the time since the tap past the 1.9 s fetch, so the next refusal comes from the
    // held colour and no longer from being busy.
    seconds(1);
    tap(otherBowl());  // holding one already, whatever its colour
    EXPECT_TRUE(log.contains("already picked a color!"));
    EXPECT_EQ(girl()->currentAnimationName(0), n::kAnimHold);

    tap("torta_click");
    EXPECT_TRUE(level()->doing_cake);
    seconds(caketest::kSpreadSeconds);
    // relleno_id starts at 1 and names the layer to fill next, so after one round layer 1 is
    // coloured and the counter stands at 2.
    eng::Slot* layer = level()->pet_clone_skeleton->findSlot(n::layerSlot(1));
    EXPECT_EQ(layer->baseColour, target.cream_color);
    EXPECT_EQ(layer->attachmentName, "layer");
    EXPECT_EQ(level()->relleno_id, 2);
    // Tapped before the arrow came up, the cake is not pointed at afterwards.
    EXPECT_EQ(engine().find(n::kArrow)->getComponent<eng::SpriteRenderer>()->color.a, 0);
    EXPECT_FALSE(level()->hasColor);
    EXPECT_FALSE(level()->doing_cake);
    EXPECT_EQ(log.count("An animation ended!"), 1u);
    // One choice came from the opening and one from the finished layer.
    EXPECT_EQ(log.count("final choice"), 2u);
    EXPECT_NE(level()->last_selected_bowl, first);

    // The second bowl must show a different skill from the first, which showed the instructions
    // skill.
    tap(targetBowl());
    seconds(1.05f);
    EXPECT_EQ(brainSkill(), n::kSkillColours);
}

TEST_F(Level3Test, RefusedPressesOnlyLog) {
    struct Case {
        const char* what;
        bool closePanel;
        bool wrongBowl;  // else the cake
        const char* line;
    };
    const Case cases[] = {
        {"a bowl under the panel", false, true, "panel is up!"},
        {"the cake with no colour", true, false, "cant go to torta, no color!"},
        {"a bowl of another colour", true, true, "this is not the color!"},
    };
    for (const Case& c : cases) {
        // The log is emptied and the scene reloaded for each case, so a line from an earlier case
        // cannot satisfy the check below.
        log.clear();
        open(c.closePanel);
        const std::string pressed = c.wrongBowl ? otherBowl() : "torta_click";
        // The panel covers the screen and takes the finger itself, so the
        // press under it is made as the collider would make it.
        if (c.closePanel)
            tap(pressed);
        else
            engine().find(pressed)->getComponent<game::BowlLogic>()->press(screenPointOf(pressed));
        // Longer than the 1.0 s walk, so a press accepted by mistake would have set hasColor by
        // the time it is checked.
        seconds(1.2f);
        EXPECT_TRUE(log.contains(c.line)) << c.what;
        EXPECT_FALSE(level()->hasColor) << c.what;
        EXPECT_FALSE(level()->doing_cake) << c.what;
        EXPECT_EQ(level()->relleno_id, 1) << c.what;
    }
    // The wrong colour is the one refusal the child sees and hears.
    EXPECT_EQ(plays("click_bad"), 1);
}

TEST_F(Level3Test, AWrongBowlMakesRosalbaShakeHerHead) {
    open();
    tap(otherBowl());
    EXPECT_EQ(girl()->currentAnimationName(0), n::kAnimNope);
    seconds(1);
    EXPECT_EQ(girl()->currentAnimationName(0), n::kAnimIdle);
}

TEST_F(Level3Test, ADoubleTapOnTheBowlSendsHerOnce) {
    open();
    tap(targetBowl());
    // A few frames keep the second tap well inside the first walk, when she counts as busy.
    frames(4);
    tap(targetBowl());
    EXPECT_TRUE(log.contains("busy!"));
    // Past the 1.9 s fetch, so the first trip has ended and its sound has been counted.
    seconds(2.5f);
    EXPECT_EQ(plays("brain"), 1);
}

TEST_F(Level3Test, AfterTheFourthLayerTheCameraClosesInAndEveryPressIsRefused) {
    open();
    eng::Camera* camera = eng::Camera::main(engine());
    // The close-up may move the camera only in x and y, so its depth is kept for an exact
    // comparison.
    const float depth = camera->transform().position().z;
    // Each call asks for the target bowl afresh, since the colour changes after every layer.
    for (int layer = 1; layer <= 4; ++layer) fillLayer();
    seconds(game::Level3::kZoomSeconds);
    EXPECT_EQ(level()->relleno_id, game::Level3::kAllLayersDone);
    EXPECT_TRUE(log.contains("finished"));
    EXPECT_EQ(brainSkill(), n::kSkillCreativity);
    EXPECT_EQ(plays("va/decorar"), 1);
    EXPECT_NEAR(camera->orthographicSize, game::Level3::kZoomSize, 1e-4);
    const glm::vec3 cake = engine().find(n::kTortaClick)->transform().position();
    const glm::vec3 at = camera->transform().position();
    EXPECT_NEAR(at.x, cake.x, 1e-4);
    EXPECT_NEAR(at.y, cake.y, 1e-4);
    EXPECT_EQ(at.z, depth);
    // Rosalba has stepped out of the close-up.
    EXPECT_NEAR(girl()->boneWorldPosition(n::kBonePet)->x, engine().find("decorateSpot")->transform().position().x,
                1e-3);
    EXPECT_TRUE(engine().findByPath("toppings")->activeSelf());
    EXPECT_TRUE(engine().findIncludingInactive("btnFinish")->activeSelf());

    // Clearing here makes the counts below cover only what happens after the cake is finished.
    log.clear();
    for (const char* name : {"bowl1", "bowl2", "bowl3", "bowl4", "torta_click"}) {
        tap(name);
        seconds(1.2f);
    }
    EXPECT_EQ(log.count("busy on cake!"), 5u);
    // Her idle loops end again and again; only each layer's end moved on.
    seconds(5);
    EXPECT_EQ(log.count("An animation ended!"), 0u);
    EXPECT_EQ(log.count("final choice"), 0u);
}

TEST_F(Level3Test, TheFinishButtonWinsAndStoresNothing) {
    open();
    for (int layer = 1; layer <= 4; ++layer) fillLayer();
    seconds(game::Level3::kZoomSeconds);
    engine().findIncludingInactive("btnFinish")->getComponent<eng::ui::Button>()->click();
    seconds(1.2f);
    EXPECT_TRUE(game::GameData::getInstance().isWin);
    // Keys are matched by prefix, so a pass, score or star entry for whichever level would be
    // caught.
    for (const std::string& key : engine().store().keys()) {
        EXPECT_FALSE(key.starts_with(game::keys::kLevelPassed)) << key;
        EXPECT_FALSE(key.starts_with(game::keys::kLevelScorePrefix)) << key;
        EXPECT_FALSE(key.starts_with(game::keys::kLevelStarPrefix)) << key;
    }
}

// She walks to the bowl along her own floor: from where her bone is (no jump
// in the first frame), keeping its height, however she is mirrored.
TEST_F(Level3Test, TheWalkStartsAtTheBoneAndKeepsItsHeight) {
    // A flipped skeleton and a negative object scale each reverse how a world x maps to the bone's
    // own x, so the walk is tried with both and with neither.
    enum class Mirror { None, SkeletonFlip, ObjectScale };
    for (Mirror m : {Mirror::None, Mirror::SkeletonFlip, Mirror::ObjectScale}) {
        open();
        eng::SkeletonAnimation* g = girl();
        if (m == Mirror::SkeletonFlip) g->skeleton()->flipX = true;
        if (m == Mirror::ObjectScale) {
            glm::vec3 s = g->transform().localScale();
            g->transform().setLocalScale({-s.x, s.y, s.z});
        }
        // One frame lets the mirroring reach the bones before the starting position is read.
        frames(1);
        const glm::vec2 before = *g->boneWorldPosition(n::kBonePet);
        const float localY = g->findBone(n::kBonePet)->y;
        const std::string name = targetBowl();
        tap(name);
        // Read straight after the tap: 0.3 units allow for the first steps, while a start on the
        // mirrored side would normally be much further off.
        const glm::vec2 early = *g->boneWorldPosition(n::kBonePet);
        EXPECT_NEAR(early.x, before.x, 0.3f) << int(m);
        EXPECT_NEAR(early.y, before.y, 1e-4) << int(m);
        seconds(0.6f);
        const glm::vec2 after = *g->boneWorldPosition(n::kBonePet);
        EXPECT_NEAR(after.x, engine().find(name)->transform().position().x, 1e-3) << int(m);
        EXPECT_NEAR(after.y, before.y, 1e-4) << int(m);
        // The bone's own y is compared as well as its world height, so the walk must leave it
        // untouched.
        EXPECT_NEAR(g->findBone(n::kBonePet)->y, localY, 1e-5) << int(m);
    }
}

}  // namespace
