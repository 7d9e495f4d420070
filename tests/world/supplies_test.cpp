// The crossing's supplies and calls on the world controller: the mule's
// loads up to the panel's rations, feeding kept within 0..100, a bonfire
// passed by once it has gone out, the refusals on horseback, and the call
// that brings the soldiers within 12 units after the general for 22.5 s.
#include "engine/render/components/text_mesh.h"
#include "engine/timing/timer_service.h"
#include "game/world/bonfire.h"
#include "game/world/npc.h"
#include "game/world/world_names.h"
#include "tests/world/player_fixture.h"

namespace {

using playertest::PlayerFixture;
using playertest::WorldSpec;

// Starts with a comma because worldScene pastes it after its own objects. The label child holds
// the text that said() reads.
constexpr const char* kBubble =
    R"(, {"name": "bubble", "active": false, "children": [{"name": "label", "components": [{"type": "TextMesh"}]}]})";

class Supplies : public PlayerFixture {
protected:
    // Both arguments are pasted into JSON that already has entries, so each must be empty or start
    // with a comma. The HUD's food objects start active, and hiding them once the controller has
    // listed them gives AddFood two empty places to fill.
    void openWith(const std::string& extra = "", const std::string& fields = "") {
        open("level2", playertest::worldScene(WorldSpec{.extra = std::string(kBubble) + extra,
                                                        .controllerFields = R"(, "BubblePlayer": "@bubble",
                                                            "FirePrefab": "#BONFIRE")" +
                                                                            fields}));
        dismount();
        // Nothing carried yet, as in the HUD.
        for (const auto& ration : level().food_list) ration->setActive(false);
    }
    // Looks among inactive objects too, since the bubble and the panels can be off. The result is
    // dereferenced unchecked, so the name must exist in the scene.
    eng::GameObject& at(const std::string& name) { return *engine().findIncludingInactive(name); }
    std::string said() { return at("label").getComponent<eng::TextMesh>()->text; }
};

TEST_F(Supplies, ThreeMuleLoadsWithTwoRationsLoadTwoAndRefuseTheThird) {
    openWith();
    ASSERT_EQ(level().food_list.size(), 2u);
    level().AddFood();
    EXPECT_TRUE(at("food0").activeSelf());
    EXPECT_FALSE(at("food1").activeSelf()) << "one ration per load";
    EXPECT_TRUE(at("panel_toppings").activeSelf());
    level().AddFood();
    EXPECT_TRUE(at("food1").activeSelf());
    EXPECT_FALSE(at("bubble").activeSelf());
    level().AddFood();
    EXPECT_TRUE(log.contains("no food to add!"));
    EXPECT_EQ(said(), "No puedo llevar más!");
    EXPECT_TRUE(at("bubble").activeSelf());
    // The panel closes by itself after the last load, and the bubble after the last line.
    seconds(game::Level1::kFoodShownSeconds + 0.1f);
    EXPECT_FALSE(at("panel_toppings").activeSelf());
    EXPECT_FALSE(at("click_trap").activeSelf());
    // The two waits add up to kBubbleSeconds + 0.1, counted from the third AddFood, the one that
    // spoke, so the bubble has just run out.
    seconds(game::Level1::kBubbleSeconds - game::Level1::kFoodShownSeconds);
    EXPECT_FALSE(at("bubble").activeSelf());
}

TEST_F(Supplies, OnHorsebackTheMuleAndTheFirePanelOnlyGetARefusal) {
    openWith();
    // Sets the flag directly, without ToggleRiding. The flag is static and outlives the scene, so
    // the last line puts it back for later tests.
    game::MoveToClickInput::riding = true;
    level().AddFood();
    level().ToggleFire();
    EXPECT_FALSE(at("food0").activeSelf());
    EXPECT_FALSE(at("panel_fire").activeSelf());
    EXPECT_TRUE(said() == "Estoy en caballo!" || said() == "Necesito bajar primero!") << said();
    game::MoveToClickInput::riding = false;
}

TEST_F(Supplies, FoodNeverLeaves0To100) {
    openWith();
    // {food before, what the frame shows after a feed or a fall}
    level().stats_food = 95;
    // Read before any frame runs, so NPCGotFood itself has to stop at 100. The fall from 3 is read
    // after a frame, so it does not tell whether the lower limit is applied in DecreaseStats or in
    // the frame's update.
    level().NPCGotFood();
    EXPECT_EQ(level().stats_food, 100);
    level().stats_food = 3;
    level().DecreaseStats();
    frames(1);
    EXPECT_GE(level().stats_food, 0);
    for (int i = 0; i < 20; ++i) {
        level().NPCGotFood();
        EXPECT_LE(level().stats_food, 100);
        frames(1);
    }
}

TEST_F(Supplies, TwoCallOutsKeepTheBubbleUpUntilThreeSecondsAfterTheSecond) {
    openWith();
    level().CallOut("Hey!");
    seconds(2);
    level().CallOut("");
    seconds(2.5f);
    // Now 4.5 s in. The first call alone would have closed the bubble at 3 s; the second, made at
    // 2 s, moves that to 5 s, and the last check falls at 5.1 s.
    EXPECT_TRUE(at("bubble").activeSelf());
    const std::string s = said();
    EXPECT_TRUE(s == "Hey!" || s == "Por acá!" || s == "Vengan!" || s == "Siganme!") << s;
    seconds(0.6f);
    EXPECT_FALSE(at("bubble").activeSelf());
}

TEST_F(Supplies, ABonfirePlacedAtTIsPassedByFromTPlus20) {
    openWith(R"(, {"name": "bonfire_preview", "active": false, "position": [3, 0, 0]},
                 {"template": "NPC_SOLDIER", "name": "soldier", "position": [-4, 0.5, 0]})");
    level().bonfire_preview = engine().findIncludingInactive("bonfire_preview");
    level().bonfire_preview->setActive(true);
    level().CreateFire();
    ASSERT_EQ(level().bonfires_list.size(), 1u);
    // This raw pointer is used again after the fire has gone out. It stays valid because the fire
    // is only switched off and kept in the list.
    eng::GameObject* fire = level().bonfires_list[0].get();
    ASSERT_NE(fire->getComponent<game::Bonfire>(), nullptr);
    auto* npc = at("soldier").getComponent<game::NPC>();
    level().stats_cold = 40;
    seconds(game::Bonfire::kBurnSeconds - 0.5f);
    // Called by hand so that the soldier's choice is fresh at each reading: once half a second
    // before the fire goes out and once half a second after.
    npc->NeedsCheck();
    EXPECT_EQ(npc->closestBonfire(), fire) << "a burning fire draws the cold soldier";
    seconds(1);
    EXPECT_FALSE(fire->activeSelf());
    npc->NeedsCheck();
    EXPECT_EQ(npc->closestBonfire(), nullptr) << "gone out: passed by";
    EXPECT_EQ(level().bonfires_list.size(), 1u) << "it stays in the list";
}

TEST_F(Supplies, ACallBringsSoldiersNearerThan12UnitsFor22_5Seconds) {
    // The general stands at 0; soldiers at 11.9 and 12 (ground is flat, so
    // the distance is along x).
    openWith(R"(, {"template": "NPC_SOLDIER", "name": "near", "position": [11.9, 0.5, 0],
                   "overrides": {"": {"components": {"NPC": {"canPatrol": false}}}}},
                 {"template": "NPC_SOLDIER", "name": "far", "position": [-12, 0.5, 0],
                   "overrides": {"": {"components": {"NPC": {"canPatrol": false}}}}})");
    // Positions are set again because the scene has already run frames, so they may have drifted
    // from the authored places. Keeping each y leaves the x distance to decide: 11.9 is called,
    // exactly 12 is not.
    general().transform().setPosition({0, general().transform().position().y, 0});
    at("near").transform().setPosition({11.9f, at("near").transform().position().y, 0});
    at("far").transform().setPosition({-12.0f, at("far").transform().position().y, 0});
    level().stats_cold = 100;
    level().stats_food = 100;
    level().CallNPC();
    auto& timers = engine().timers();
    EXPECT_TRUE(timers.isPending(at("near"), game::world_names::kFollowTimer));
    EXPECT_FALSE(timers.isPending(at("far"), game::world_names::kFollowTimer));
    seconds(1);
    EXPECT_NEAR(at("near").getComponent<game::NPC>()->targetPosition.x, general().transform().position().x, 0.5f);
    // 1 + 21 = 22 s leaves the timer pending and one more second, 23 s, finds it gone, which
    // brackets the 22.5 s.
    seconds(21);
    EXPECT_TRUE(timers.isPending(at("near"), game::world_names::kFollowTimer));
    seconds(1);
    EXPECT_FALSE(timers.isPending(at("near"), game::world_names::kFollowTimer)) << "22.5 s and the call is over";
}

}  // namespace
