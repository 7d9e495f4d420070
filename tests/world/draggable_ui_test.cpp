// The HUD drag: a ration fed to a soldier or brought back to its slot, the
// bonfire placed only where its ghost stands, the item kept under the
// finger through the canvas's scale, and the soldier under a held item
// still seeing the pointer through the item and the click trap.
#include "game/world/draggable_ui.h"
#include "engine/gestures/install_gestures.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_rect.h"
#include "tests/world/button_fixture.h"

namespace {

using worldtest::ButtonFixture;

std::string hudScene(const std::string& extra = "") {
    return R"({"objects": [
  {"template": "LEVEL_UI", "overrides": {"": {"children": [{"template": "WORLD_HUD"}]}}},
  {"template": "MUSIC"},
  {"name": "bonfire_preview", "active": false, "position": [3, 1, 0]},
  {"name": "level", "components": [{"type": "Level1", "FirePrefab": "#BONFIRE"}]})" +
           extra + "]}";
}

class Drag : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        eng::installPhysics2D(engine());
        eng::installGestures(engine());  // the 2D world's pointer picking, as the game has it
    }
    void openHud(const std::string& extra = "") {
        loadScene(hudScene(extra), "level2");
        frames(1);
        game::GameData::getInstance().main->closeConsigna();
        seconds(1);
    }
    glm::vec2 screenCentre(const std::string& name) {
        auto rect = at(name)->getComponent<eng::ui::RectTransform>()->screenRect();
        return rect ? rect->centre() : glm::vec2(-1);
    }
    void down(glm::vec2 p) {
        engine().input().touchDown(0, p);
        frames(1);
    }
    void move(glm::vec2 p) {
        engine().input().touchMove(0, p);
        frames(1);
    }
    void up(glm::vec2 p) {
        engine().input().touchUp(0, p);
        frames(1);
    }
};

TEST_F(Drag, ARationFedToASoldierIsUsedUpAndOneDroppedElsewhereGoesBackToItsSlot) {
    openHud();
    level()->AddFood();
    level()->AddFood();
    eng::GameObject* ration = at("ration2");
    eng::GameObject* panel = at("panel_toppings");
    const glm::vec3 rest = ration->transform().localPosition();
    const glm::vec2 from = screenCentre("ration2");

    // Dropped where no soldier is: back in the panel, in its own slot, still carried.
    down(from);
    EXPECT_EQ(ration->parent(), at("GameUI"));
    EXPECT_TRUE(level()->draggingFood);
    move(from + glm::vec2(300, 200));
    up(from + glm::vec2(300, 200));
    EXPECT_FALSE(level()->draggingFood);
    EXPECT_EQ(ration->parent(), panel);
    EXPECT_EQ(ration->transform().localPosition(), rest);
    EXPECT_TRUE(ration->activeSelf());
    EXPECT_TRUE(panel->activeSelf()) << "the panel stays open for another try";

    // Dropped on a soldier: the troop eats, the ration is gone and the HUD closes.
    level()->stats_food = 50;
    down(from);
    move(from + glm::vec2(300, 200));
    level()->overNPC = true;  // the soldier's hover, tested below
    up(from + glm::vec2(300, 200));
    EXPECT_GE(level()->stats_food, 50 + game::Level1::kFoodGainMin);
    EXPECT_LE(level()->stats_food, 50 + game::Level1::kFoodGainMax);
    EXPECT_EQ(ration->parent(), panel);
    EXPECT_FALSE(ration->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(at("click_trap")->activeSelf());
    EXPECT_TRUE(at("btn_food")->activeSelf());
}

TEST_F(Drag, TheHeldItemStaysUnderTheFingerAtAnyCanvasScale) {
    // A canvas drawn at twice its units, moved 100 pixels right: a finger at
    // (500, 300) is canvas point (200, 150), 100 units left of the centre of a 600 x 300 canvas.
    eng::ui::UiFrame frame;
    frame.rect = {{0, 0}, {600, 300}};
    frame.space.offset = {100, 0};
    frame.space.scale = {2, 2};
    EXPECT_EQ(game::DraggableUI::localPositionFor(frame, {500, 300}), glm::vec2(-100, 0));

    openHud();
    level()->AddFood();
    const glm::vec2 from = screenCentre("ration1");
    down(from);
    for (glm::vec2 to : {glm::vec2(640, 400), glm::vec2(900, 150)}) {
        move(to);
        frames(1);  // what the update moved shows in the next layout
        const glm::vec2 at = screenCentre("ration1");
        EXPECT_NEAR(at.x, to.x, 1.0f);
        EXPECT_NEAR(at.y, to.y, 1.0f);
    }
    up({900, 150});
}

TEST_F(Drag, ABonfireIsPlacedOnlyWhereItsGhostStands) {
    openHud();
    level()->ToggleFire();
    ASSERT_TRUE(at("panel_fire")->activeSelf());
    const glm::vec2 from = screenCentre("fire_item");

    // No ghost shown (no suitable ground): nothing placed, the item back in the open panel.
    down(from);
    EXPECT_TRUE(level()->draggingFire);
    move({700, 400});
    up({700, 400});
    EXPECT_FALSE(level()->draggingFire);
    EXPECT_TRUE(level()->bonfires_list.empty());
    EXPECT_TRUE(at("fire_item")->activeSelf());
    EXPECT_TRUE(at("panel_fire")->activeSelf());

    down(from);
    move({700, 400});
    at("bonfire_preview")->setActive(true);  // the general's movement shows it over flat ground
    up({700, 400});
    ASSERT_EQ(level()->bonfires_list.size(), 1u);
    EXPECT_EQ(level()->bonfires_list[0]->transform().position(), glm::vec3(3, 1, 0));
    EXPECT_FALSE(at("bonfire_preview")->activeSelf());
    EXPECT_FALSE(at("panel_fire")->activeSelf());
    EXPECT_EQ(at("fire_item")->parent(), at("panel_fire"));
    EXPECT_TRUE(log.contains("fire created!"));
}

TEST_F(Drag, ASoldierUnderTheHeldRationSeesThePointerThroughTheItemAndTheTrap) {
    openHud(R"(, {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                  "components": [{"type": "Camera", "orthographicSize": 4}]},
               {"name": "Ground", "layer": 8, "components": [{"type": "EdgeCollider2D", "points": [[-30, -1], [30, -1]]}]},
               {"template": "NPC_SOLDIER", "name": "soldier", "position": [0, -1, 0],
                "overrides": {"": {"components": {"NPC": {"stationary": true}}}}})");
    frames(2);
    level()->AddFood();
    // The soldier's body box, above its feet.
    const glm::vec2 soldier =
        engine().mainView().worldToScreen(at("soldier")->transform().position() + glm::vec3(0, 0.75f, 0));
    auto& ui = *engine().subsystem<eng::ui::UiSystem>();
    EXPECT_TRUE(ui.pointerOverUi(soldier)) << "the open panel's click trap keeps presses off the world";

    down(screenCentre("ration1"));
    move(soldier + glm::vec2(4, 0));
    move(soldier);
    EXPECT_FALSE(ui.pointerOverUi(soldier));
    EXPECT_TRUE(level()->overNPC);
    up(soldier);
    EXPECT_FALSE(at("ration1")->activeSelf()) << "fed to the soldier under it";
    EXPECT_TRUE(at("click_trap")->getComponent<eng::ui::CanvasGroup>()->blocksWorld)
        << "once the item is dropped the trap keeps the world out again";
}

}  // namespace
