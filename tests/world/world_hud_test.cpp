// The world HUD template inside the level UI: the controller finds every
// object it looks for, the panels start closed, and a tap on a HUD button
// reaches its button through the HUD's own canvas.
#include "engine/ui/image.h"
#include "tests/world/button_fixture.h"

namespace {

using worldtest::ButtonFixture;

constexpr const char* kHudScene = R"({"objects": [
  {"template": "LEVEL_UI", "overrides": {"": {"children": [{"template": "WORLD_HUD"}]}}},
  {"template": "MUSIC"},
  {"name": "level", "components": [{"type": "Level1"}]}]})";

TEST_F(ButtonFixture, TheControllerFindsTheWholeHudAndItsPanelsStartClosed) {
    loadScene(kHudScene, "level1");
    frames(1);
    EXPECT_FALSE(log.contains("no HUD object")) << "every name the controller looks for is in the HUD";
    for (auto* panel : {level()->hud_toppings.get(), level()->hud_fire.get(), level()->hud_item_quest.get(),
                        level()->click_trap.get()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf()) << panel->name();
    }
    EXPECT_EQ(level()->food_list.size(), 3u);  // the rations, none carried yet
    for (auto* b : {level()->btn_food.get(), level()->btn_fire.get(), level()->btn_call.get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->activeInHierarchy()) << b->name();
    }
}

TEST_F(ButtonFixture, TheNeedsBarsOfTheCrossingFillFromTheirImages) {
    loadScene(R"({"objects": [
      {"template": "LEVEL_UI", "overrides": {"": {"children": [{"template": "WORLD_HUD"}]}}},
      {"template": "MUSIC"},
      {"name": "soldier", "tag": "NPC"},
      {"name": "level", "components": [{"type": "Level1",
        "healthBar": "@GameUI/WORLD_HUD/bars/food/bar_food:RectTransform",
        "ColdBar": "@GameUI/WORLD_HUD/bars/warmth/bar_cold:RectTransform",
        "energyBar": "@GameUI/WORLD_HUD/bars/energy/bar_energy:RectTransform"}]}]})",
              "level2");
    frames(1);
    EXPECT_FALSE(log.contains("has no image"));
    level()->stats_food = 40;
    frames(1);
    EXPECT_FLOAT_EQ(at("bar_food")->getComponent<eng::ui::Image>()->fillAmount, 0.4f);
}

TEST_F(ButtonFixture, ATapOnAHudButtonReachesItsAction) {
    loadScene(kHudScene, "level1");
    frames(1);
    game::GameData::getInstance().main->closeConsigna();
    seconds(1);
    tap("btn_food");
    frames(2);
    EXPECT_TRUE(at("panel_toppings")->activeSelf()) << "the food button opens the food panel";
    EXPECT_GE(plays("drag"), 1);  // the press sound
}

}  // namespace
