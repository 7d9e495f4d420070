// Missions and information points played through their buttons: offers,
// accepting, finding the item, bringing it back by the finish button, the
// ticks of the missions row and the win; the faults of completing twice and
// of an item found before its mission; the narration's timing and subtitles.
#include "engine/core/game_object.h"
#include "engine/render/components/text_mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/world/npc.h"
#include "game/world/spanish_upper.h"
#include "game/world/subtitles.h"
#include "game/world/target_marker.h"
#include "tests/world/button_fixture.h"

namespace {

using worldtest::ButtonFixture;

// `fields` is raw JSON placed behind a comma, so it must hold at least one member and must not
// start with a comma itself.
std::string buttonJson(const std::string& name, const std::string& fields, bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(,
      "components": [{"type": "SphereCollider", "radius": 0.5},
                     {"type": "ButtonEffect", "wrongChoice": false, )" +
           fields + "}]}";
}

// A soldier at x who offers the mission `name`; `accept` adds fields to its accept button.
std::string soldier(const std::string& who, const std::string& name, float x, const std::string& accept = "") {
    // The mission's marker button carries the mission's own name, and the other names end in
    // `who`, so several soldiers can share a scene. The offer and the finish holder start
    // inactive. A non-empty `accept` gets its comma here, and the result starts with one so that
    // soldiers and items can be strung together.
    return R"(, {"template": "NPC_SOLDIER", "name": ")" + who + R"(", "position": [)" + std::to_string(x) +
           R"(, 0.3, 0],
      "overrides": {"": {"components": {"NPC": {"stationary": true}}, "children": [
        {"name": "holder_)" +
           who + R"(", "children": [)" + buttonJson(name, R"("id": "quest")") + R"(,
          {"name": "offer_)" +
           who + R"(", "active": false, "children": [)" +
           buttonJson("accept_" + who, R"("id": "quest_accept")" + (accept.empty() ? "" : ", " + accept)) + ", " +
           buttonJson("close_" + who, R"("id": "quest_close")") + R"(]},
          {"name": "finish_)" +
           who + R"(", "active": false, "children": [)" + buttonJson("finish_btn_" + who, R"("id": "quest_finish")") +
           "]}]}]}}}";
}

// The button is a child of the item, so a test can press "loaf_btn" and then see whether the whole
// "loaf" has gone.
std::string item(const std::string& name, float x) {
    return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "children": [)" +
           buttonJson(name + "_btn", R"("id": "quest_item")") + "]}";
}

// An information point has the same id as a mission's accept button; InformationOnly tells them
// apart. `narration` is a JSON array, "[]" for no lines.
std::string info(const std::string& name, const std::string& narration) {
    return ", " +
           buttonJson(name, R"("id": "quest_accept", "InformationOnly": true, "SpecialNarration": )" + narration);
}

// Given to soldier() as the accept button's extra field where the mission's own narration is not
// under test.
constexpr const char* kNoLines = R"("SpecialNarration": [])";

class Missions : public ButtonFixture {
protected:
    // The level's scene with the world HUD in its UI, plus the objects given.
    void openWorld(const std::string& objects, const std::string& scene = "level1") {
        // `objects` is spliced in behind the last object of the array, so it has to be empty or
        // start with a comma, as the builders above arrange.
        loadScene(R"({"objects": [
          {"template": "LEVEL_UI", "overrides": {"": {"children": [{"template": "WORLD_HUD"}],
              "components": {"MainScript": {"skeletonAnimation": "@zorv:SkeletonAnimation"}}}}},
          {"template": "MUSIC"},
          {"name": "level", "components": [{"type": "Level1"}]},
          {"name": "zorv", "components": [{"type": "SkeletonAnimation", "skeletonName": "general",
                                           "animationName": "idle"}]})" +
                      objects + "]}",
                  scene);
        frames(1);
        // A failed ASSERT returns from this helper and not from the test that called it; it guards
        // the use of level() below.
        ASSERT_NE(level(), nullptr);
        game::GameData::getInstance().main->closeConsigna();
        seconds(1);
        // zorv is a plain skeleton in this scene, so the controller is told by hand which object
        // is the player.
        level()->player = at("zorv");
    }
    // Looks at the whole chain of parents: a button counts as hidden as soon as its holder is,
    // which is how the offer and finish buttons appear and vanish.
    bool shown(const std::string& name) { return at(name)->activeInHierarchy(); }
    // The popup's text may be a UI Text or a TextMesh. A missing one gives an empty string, so the
    // comparison fails with a readable message instead of a crash.
    std::string popup() {
        eng::GameObject* text = at("popup_quest")->find("Text");
        if (!text) return "";
        if (auto* t = text->getComponent<eng::ui::Text>()) return t->text;
        if (auto* t = text->getComponent<eng::TextMesh>()) return t->text;
        return "";
    }
    // The tick is the second child of its slot, so the order of the slot's children matters.
    // activeSelf reads the tick's own switch, whatever its parents do.
    bool ticked(int slot) { return at("slot" + std::to_string(slot))->child(1)->activeSelf(); }
    // Follows the player's order: the marker opens the offer, and the offer holds the accept
    // button.
    void accept(const std::string& who, const std::string& marker) {
        release(marker);
        release("accept_" + who);
    }
    // The win locks the game at once; its panel (and isWin) follow.
    bool won() { return game::GameData::getInstance().isLock(); }
};

TEST_F(Missions, AFetchMissionIsOfferedAcceptedFoundAndBroughtBackByTheFinishButton) {
    openWorld(soldier("baker", "pan de la abuela", 2, kNoLines) + item("loaf", 6) + info("sign", "[]"));
    // One mission, although the sign's button also has the id quest_accept: information points are
    // not counted, or the win would wait for them too.
    EXPECT_EQ(level()->quest_list.size(), 1u);
    release("pan de la abuela");
    EXPECT_TRUE(shown("offer_baker"));
    EXPECT_FALSE(shown("pan de la abuela"));
    EXPECT_TRUE(at("baker")->getComponent<game::NPC>()->stop_movement);

    // Accepting takes the mission's id from the marker's name and shows it in capitals. From here
    // until the mission is complete the information point stays hidden.
    release("accept_baker");
    EXPECT_TRUE(level()->on_quest);
    EXPECT_EQ(level()->quest_id, "pan de la abuela");
    EXPECT_EQ(popup(), "MISIÓN \"PAN DE LA ABUELA\" ACEPTADA!");
    EXPECT_FALSE(shown("offer_baker"));
    EXPECT_FALSE(shown("sign"));

    // Finding the item does not complete the mission. It shows the item's icon, the soldier's
    // finish button and the marker that points back to him.
    release("loaf_btn");
    EXPECT_FALSE(shown("loaf"));
    EXPECT_TRUE(shown("finish_baker"));
    EXPECT_TRUE(at("panel_quest")->child(0)->activeSelf());
    auto* marker = at("baker")->getComponent<game::TargetMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->enabled());

    release("finish_btn_baker");
    EXPECT_FALSE(level()->on_quest);
    EXPECT_EQ(popup(), "MISIÓN \"PAN DE LA ABUELA\" COMPLETA!");
    EXPECT_FALSE(shown("finish_baker"));
    EXPECT_FALSE(at("panel_quest")->child(0)->activeSelf());
    EXPECT_FALSE(marker->enabled());
    EXPECT_FALSE(shown("pan de la abuela"));  // done: it stays hidden
    EXPECT_TRUE(shown("sign"));
    EXPECT_TRUE(ticked(0));
    // The win follows the last mission with a delay: not yet at 4.4 s, there at 4.7 s.
    seconds(4.4f);
    EXPECT_FALSE(won());
    seconds(0.3f);
    EXPECT_TRUE(won());
}

// The slot ticked is the number of missions still left: the first of two leaves one and ticks slot
// 1, the second leaves none and ticks slot 0. That is also why a single mission ticks slot 0.
TEST_F(Missions, TwoMissionsTickSlotOneThenSlotZeroAndWin) {
    openWorld(soldier("a", "uno", 2, kNoLines) + soldier("b", "dos", 5, kNoLines) + item("i1", 3) + item("i2", 6));
    accept("a", "uno");
    EXPECT_FALSE(shown("dos"));  // every marker hides while a mission is on
    release("i1_btn");
    release("finish_btn_a");
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(0));
    EXPECT_TRUE(shown("dos"));
    // Longer than the delay of a win, so a win wrongly started by the first mission would have
    // arrived by now.
    seconds(5);
    EXPECT_FALSE(won());
    accept("b", "dos");
    release("i2_btn");
    release("finish_btn_b");
    EXPECT_TRUE(ticked(0));
    seconds(4.6f);
    EXPECT_TRUE(won());
}

// The timeout falls between 2.9 s and 3.1 s. Both ways out must leave the same state: marker back,
// soldier free to walk, no mission on.
TEST_F(Missions, AnOfferClosesItselfAfterThreeSecondsAndDecliningClosesItAtOnce) {
    openWorld(soldier("a", "uno", 2, kNoLines));
    auto* npc = at("a")->getComponent<game::NPC>();
    release("uno");
    seconds(2.9f);
    EXPECT_TRUE(shown("offer_a"));
    seconds(0.2f);
    EXPECT_FALSE(shown("offer_a"));
    EXPECT_TRUE(shown("uno"));
    EXPECT_FALSE(npc->stop_movement);

    release("uno");
    release("close_a");
    EXPECT_FALSE(shown("offer_a"));
    EXPECT_TRUE(shown("uno"));
    EXPECT_FALSE(npc->stop_movement);
    EXPECT_FALSE(level()->on_quest);
}

// NoFetch skips the way back, so the steps that belong to it must not happen: no finish button, no
// icon, and no TargetMarker even added to the soldier. After a fetch mission that component
// remains, switched off.
TEST_F(Missions, AMissionWithoutAnItemCompletesTheMomentItsItemIsFound) {
    openWorld(soldier("a", "uno", 2, std::string(kNoLines) + R"(, "NoFetch": true)") + item("i1", 4));
    accept("a", "uno");
    release("i1_btn");
    EXPECT_FALSE(level()->on_quest);
    EXPECT_EQ(level()->quest_completed_list.size(), 1u);
    EXPECT_FALSE(shown("finish_a"));
    EXPECT_FALSE(at("panel_quest")->child(0)->activeSelf());
    EXPECT_EQ(at("a")->getComponent<game::TargetMarker>(), nullptr);
}

TEST_F(Missions, AMissionCompletesOnceEvenWithItsFinishButtonOrItemIconLeftOver) {
    openWorld(soldier("a", "uno", 2, kNoLines) + soldier("b", "dos", 5, kNoLines) + item("i1", 3));
    accept("a", "uno");
    release("i1_btn");
    release("finish_btn_a");
    ASSERT_TRUE(ticked(1));
    // A finish button that a scene left shown, and the controller called again by the item's drag.
    at("finish_a")->setActive(true);
    // Neither this press nor the direct call may count, as no mission is on. A second count would
    // bring questsLeft from 1 to 0, tick slot 0 and win the level with "dos" still undone.
    release("finish_btn_a");
    level()->QuestCompleted();
    EXPECT_EQ(level()->quest_completed_list.size(), 1u);
    EXPECT_EQ(level()->questsLeft(), 1);
    EXPECT_FALSE(ticked(0));
    seconds(5);
    EXPECT_FALSE(won());
}

TEST_F(Missions, AnItemOrATreeFoundBeforeItsMissionIsLeftInTheWorld) {
    openWorld(soldier("a", "uno", 2, kNoLines) + item("i1", 3) +
              R"(, {"name": "tree", "position": [0.5, 0, 0], "children": [)" +
              buttonJson("tree_btn", R"("id": "quest_tree")") + "]}");
    release("i1_btn");
    EXPECT_TRUE(shown("i1"));
    EXPECT_FALSE(shown("finish_a"));
    auto& tree = button("tree_btn");
    // Eleven chops fell the tree during a mission. Before one they must not even wear it down, so
    // its life is compared with the full kTreeLife; otherwise the later eleven would prove
    // nothing.
    for (int i = 0; i < 11; ++i) press("tree_btn");
    EXPECT_TRUE(shown("tree"));
    EXPECT_EQ(tree.treeLife(), game::ButtonEffect::kTreeLife);
    // Once the mission is on, the same tree yields its wood on the eleventh chop.
    accept("a", "uno");
    for (int i = 0; i < 11; ++i) press("tree_btn");
    EXPECT_FALSE(shown("tree"));
    EXPECT_TRUE(shown("finish_a"));
}

TEST_F(Missions, InformationPointsStayHiddenThroughAMissionEvenWhenTheirNarrationEnds) {
    openWorld(soldier("a", "uno", 2, kNoLines) + item("i1", 4) + info("sign", R"([{"m_Text": "hola"}])"));
    release("sign");
    EXPECT_FALSE(shown("sign"));
    EXPECT_FALSE(shown("uno"));
    seconds(5);  // 0.5 s, then one 4 s line: the narration has ended
    EXPECT_TRUE(shown("sign"));
    EXPECT_TRUE(shown("uno"));

    // The second narration would end 4.5 s after this press. The mission is accepted at 1 s and
    // the check comes at 5 s, so the narration's end falls inside the mission and must not bring
    // the sign or the marker back.
    release("sign");
    seconds(1);
    // Accepted while the information narration is still on: its end shows nothing back.
    accept("a", "uno");
    seconds(4);
    EXPECT_FALSE(shown("sign"));
    EXPECT_FALSE(shown("uno"));
    release("i1_btn");
    release("finish_btn_a");
    EXPECT_TRUE(shown("sign"));
}

TEST_F(Missions, ThreeLinesWithoutClipsEndAtTwelvePointOneSecondsWithUpperCaseSubtitles) {
    openWorld(
        R"(, {"name": "subs", "components": [{"type": "Image"}, {"type": "Subtitles", "line": "#SUBTITLE_LINE"}]})" +
        info("sign", "[]"));
    level()->subs = at("subs")->getComponent<game::Subtitles>();
    // StartDialog is given the address of this list, so it is a local that lives until the end of
    // the test, past the last line.
    const std::vector<game::CustomTiledProperty> lines{{"¿dónde está el niño?", ""}, {"dos", ""}, {"tres", ""}};
    auto* background = at("subs")->getComponent<eng::ui::Image>();
    seconds(0.1f);
    EXPECT_FALSE(background->enabled());
    level()->info_only = true;
    level()->InformationAccepted();
    level()->StartDialog(&lines);
    EXPECT_FLOAT_EQ(level()->narrationLength, 12.1f);
    seconds(0.2f);
    ASSERT_EQ(at("subs")->childCount(), 1u);
    auto* label = at("subs")->child(0)->getComponentInChildren<eng::ui::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "¿DÓNDE ESTÁ EL NIÑO?");
    EXPECT_TRUE(background->enabled());
    // Shown for 2.5 s, then out for a second: the box hides as the line
    // starts going, and the line is gone before the next one at 4.1 s.
    seconds(2.8f);
    EXPECT_EQ(at("subs")->childCount(), 1u);
    EXPECT_FALSE(background->enabled());
    seconds(0.7f);
    EXPECT_EQ(at("subs")->childCount(), 0u);
    EXPECT_FALSE(background->enabled());
    // The end step shows the information points again.
    seconds(8.2f);  // 11.9 s
    EXPECT_FALSE(shown("sign"));
    seconds(0.3f);
    EXPECT_TRUE(shown("sign"));
}

// m_Audio may be left out, as in the second line, but a member with the wrong case, m_text, fails
// the load. The refused scene must leave the running one in place, hence the check that "sign" is
// still there.
TEST_F(Missions, NarrationLinesAreRecordsAndAMisspeltMemberRefusesTheScene) {
    openWorld(info("sign", R"([{"m_Text": "uno", "m_Audio": "va/x"}, {"m_Text": "dos"}])"));
    const auto& lines = button("sign").SpecialNarration;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].m_Audio, "va/x");
    EXPECT_EQ(lines[1].m_Text, "dos");
    EXPECT_TRUE(button("sign").hasSpecialNarration);
    EXPECT_FALSE(engine().scenes().loadSceneFromText(R"({"objects": [{"name": "bad", "components": [
        {"type": "ButtonEffect", "SpecialNarration": [{"m_text": "uno"}]}]}]})",
                                                     "bad.json", "bad"));
    frames(1);
    EXPECT_EQ(engine().findIncludingInactive("bad"), nullptr);
    EXPECT_NE(engine().findIncludingInactive("sign"), nullptr);
}

// A line without a clip gets 4 s. With one, the slot is the clip plus 0.75 s, so 3 gives 3.75.
// Short sums drop to 2: 1.75 + 0.75 = 2.5 is kept, while 1.7 + 0.75 = 2.45 becomes 2.
TEST(NarrationSlot, ClipLengthsGiveTheirSlots) {
    struct Case {
        bool clip;
        float seconds;
        float slot;
    } cases[] = {{false, 0, 4}, {true, 3, 3.75f}, {true, 1, 2}, {true, 1.75f, 2.5f}, {true, 1.7f, 2}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::Level1::narrationSlot(c.clip, c.seconds), c.slot) << c.clip << " " << c.seconds;
}

// The division sign sits among the small accented letters in Unicode, 32 above the multiplication
// sign just as é is 32 above É. A plain shift of that range would turn it into ×, so it must be
// passed over, and capitals must stay as they are.
TEST(SpanishUpper, AccentsAndEnyeBecomeCapitals) {
    EXPECT_EQ(game::upperSpanish("misión ñandú güiro ¡ya!"), "MISIÓN ÑANDÚ GÜIRO ¡YA!");
    EXPECT_EQ(game::upperSpanish("ÁRBOL 3 ÷"), "ÁRBOL 3 ÷");
}

// A target on the screen gives false, and no arrow is needed. Otherwise the arrow stands 40 inside
// the edge: far to the right at x 1000 - 40 = 960, far below at y 40. The angle is 0 to the right
// and -90 straight down, so y grows upwards here.
TEST(TargetMarkerEdge, TheArrowStandsAtTheEdgeTowardsAnOffScreenTarget) {
    const glm::vec2 size(1000, 500);
    glm::vec2 at{0};
    float degrees = 0;
    EXPECT_FALSE(game::TargetMarker::edgePoint({500, 250}, size, at, degrees));
    ASSERT_TRUE(game::TargetMarker::edgePoint({3000, 250}, size, at, degrees));
    EXPECT_NEAR(at.x, 960, 0.01f);
    EXPECT_NEAR(at.y, 250, 0.01f);
    EXPECT_NEAR(degrees, 0, 0.01f);
    ASSERT_TRUE(game::TargetMarker::edgePoint({500, -1000}, size, at, degrees));
    EXPECT_NEAR(at.y, 40, 0.01f);
    EXPECT_NEAR(degrees, -90, 0.01f);
}

}  // namespace
