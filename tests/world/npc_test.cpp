// The troop in a small world scene: soldiers from the shipped template on
// flat ground, with the world controller keeping the needs.
#include "game/world/npc.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/components/sprite_outline.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/track_entry.h"
#include "game/state/singletons.h"
#include "game/world/level1.h"
#include "game/world/spine_entity.h"
#include "tests/support/test_engine.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::Level1;
using game::NPC;

// A soldier of the template standing on the ground at x, with NPC fields.
std::string soldier(const std::string& name, float x, const std::string& fields = "") {
    std::string npc = fields.empty() ? "" : R"(, "overrides": {"": {"components": {"NPC": {)" + fields + "}}}}";
    return R"({"template": "NPC_SOLDIER", "name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0.3, 0]" +
           npc + "}";
}

class TroopTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        eng::installPhysics2D(engine());
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }

    // The world controller, the bounds, the ground (its top at y = 0) and
    // the given objects; the first frame runs.
    void open(const std::vector<std::string>& objects, const std::string& scene = "level2") {
        std::string json = R"({"objects": [
            {"name": "World", "components": [{"type": "Level1", "boundLeft": "@BoundLeft", "boundRight": "@BoundRight"}]},
            {"name": "BoundLeft", "position": [-40, 0, 0]},
            {"name": "BoundRight", "position": [40, 0, 0]},
            {"name": "Ground", "layer": 8, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [100, 1]}]})";
        for (const auto& o : objects) json += ",\n" + o;
        json += "]}";
        loadScene(json, scene);
        frames(1);
        ASSERT_NE(level(), nullptr);
    }
    Level1* level() { return Level1::instance.get(); }
    NPC* npc(const std::string& name) {
        eng::GameObject* o = engine().findIncludingInactive(name);
        return o ? o->getComponent<NPC>() : nullptr;
    }
    float x(const std::string& name) { return engine().findIncludingInactive(name)->transform().position().x; }
    std::string playing(const std::string& name) { return npc(name)->skeletonAnimation->currentAnimationName(0); }
    bool bubbleShown(const std::string& name) {
        return engine().findIncludingInactive(name)->find("bubble_cold")->activeSelf();
    }
};

TEST_F(TroopTest, WarmthBelow76TurnsTheWholeTroopColdAtItsNextCheck) {
    struct Case {
        int warmth;
        bool cold;
    };
    for (const Case c : {Case{75, true}, Case{76, false}}) {
        SCOPED_TRACE("warmth " + std::to_string(c.warmth));
        open({soldier("a", -2), soldier("b", 0), soldier("c", 2)});
        level()->stats_cold = c.warmth;
        // The needs are checked every 3 s; the troop's own losses come at 5 s.
        seconds(3.1f);
        for (const char* name : {"a", "b", "c"}) {
            EXPECT_EQ(npc(name)->isCold, c.cold) << name;
            EXPECT_EQ(bubbleShown(name), c.cold) << name;
        }
    }
}

TEST_F(TroopTest, AStationarySoldierNeverMovesUntilDefeated) {
    open({soldier("sentry", -3, R"("stationary": true, "isEnemy": true, "randomizeSkins": false)"),
          soldier("guard", 3, R"("stationary": true)")});
    const float sentryX = x("sentry");
    const float guardX = x("guard");
    // A call sets the target of every soldier: the enemy's sentry ignores it.
    npc("sentry")->targetPosition = {10, 0};
    seconds(12);
    EXPECT_NEAR(x("sentry"), sentryX, 1e-4f);
    EXPECT_NEAR(x("guard"), guardX, 1e-4f);
    EXPECT_EQ(playing("sentry"), "idle");  // its scene animation, never chosen over

    // Defeated, it is no longer an enemy nor a sentry, and runs.
    NPC* sentry = npc("sentry");
    sentry->isEnemy = false;
    sentry->stationary = false;
    sentry->alive = false;
    sentry->targetPosition = {10, 0};
    seconds(1);
    EXPECT_GT(x("sentry"), sentryX + 1);
    EXPECT_EQ(playing("sentry"), "run_scared");
}

TEST_F(TroopTest, PlayingTheCurrentAnimationDoesNotRestartIt) {
    open({R"({"name": "body", "components": [{"type": "SpineEntity"}], "children": [
              {"name": "spine", "components": [{"type": "SkeletonAnimation", "skeletonName": "soldier"}]}]})",
          R"({"name": "bare", "components": [{"type": "SpineEntity"}]})"});
    auto* spine = engine().find("body")->getComponent<game::SpineEntity>();
    auto* anim = spine->skeletonAnimation.get();
    ASSERT_NE(anim, nullptr);

    spine->play("walk", 0.5f, true);
    auto walking = anim->current(0);
    ASSERT_TRUE(walking);
    EXPECT_FLOAT_EQ(walking->timeScale, 0.5f);
    seconds(0.5f);
    const float walked = walking->trackTime;
    EXPECT_GT(walked, 0.2f);
    spine->play("walk", 1, true);
    EXPECT_EQ(anim->current(0), walking);
    EXPECT_FLOAT_EQ(walking->trackTime, walked);
    EXPECT_FLOAT_EQ(walking->timeScale, 0.5f);

    spine->play("idle", 1, true);
    EXPECT_EQ(anim->currentAnimationName(0), "idle");
    EXPECT_EQ(spine->setAnimation, "idle");

    // Without a skeleton nothing happens, and nothing is remembered.
    auto* bare = engine().find("bare")->getComponent<game::SpineEntity>();
    bare->play("walk", 1, true);
    EXPECT_EQ(bare->setAnimation, "");
}

TEST_F(TroopTest, OnlyABurningBonfireWarmsTheTroop) {
    open({soldier("a", 0), soldier("b", 0.4f), R"({"name": "near_fire", "position": [0.6, 0, 0]})",
          R"({"name": "far_fire", "position": [8, 0, 0]})"});
    eng::GameObject* nearFire = engine().find("near_fire");
    eng::GameObject* farFire = engine().find("far_fire");
    level()->bonfires_list = {nearFire, farFire};
    level()->stats_cold = 40;

    // Both soldiers stand at the near fire: each adds 10 to 19 on its check.
    seconds(3.1f);
    for (const char* name : {"a", "b"}) {
        EXPECT_EQ(npc(name)->closestBonfire(), nearFire) << name;
        EXPECT_TRUE(npc(name)->near_bonfire) << name;
    }
    EXPECT_GE(level()->stats_cold, 40 + 2 * NPC::kWarmthMin);
    EXPECT_LE(level()->stats_cold, 40 + 2 * NPC::kWarmthMax);

    // The fire goes out: it stays in the list, hidden, and warms no one.
    nearFire->setActive(false);
    level()->stats_cold = 40;
    seconds(3);
    for (const char* name : {"a", "b"}) {
        EXPECT_EQ(npc(name)->closestBonfire(), farFire) << name;
        EXPECT_FALSE(npc(name)->near_bonfire) << name;
    }
    EXPECT_LE(level()->stats_cold, 40);  // only the troop's own loss at 5 s

    // With no fire burning at all there is none to walk to.
    farFire->setActive(false);
    seconds(3);
    EXPECT_EQ(npc("a")->closestBonfire(), nullptr);
    EXPECT_FALSE(npc("a")->near_bonfire);
}

TEST_F(TroopTest, ASoldierFollowsItsTargetAndStopsWhenHeld) {
    // Both motions: by forces over the ground, and by kinematic-style steps.
    for (const char* forces : {"true", "false"}) {
        SCOPED_TRACE(std::string("newMovementCode ") + forces);
        open({soldier("s", 0, std::string(R"("newMovementCode": )") + forces)});
        NPC* s = npc("s");
        // A call keeps moving the target onto the general, here walking right at 1.5 m/s.
        float general = 4;
        for (int i = 0; i < 240; ++i) {
            general += 1.5f * test::kFrame;
            s->targetPosition.x = general;
            frames(1);
            if (i == 10) {
                EXPECT_EQ(playing("s"), "walk");
            }
        }
        EXPECT_GT(x("s"), general - 2);
        EXPECT_LT(x("s"), general);
        EXPECT_TRUE(std::isfinite(engine().find("s")->transform().position().y));

        // Held (a dialog is open): the soldier slows to a stop and stands.
        s->stop_movement = true;
        s->targetPosition.x = general + 10;
        seconds(0.5f);
        const float held = x("s");
        seconds(2);
        EXPECT_NEAR(x("s"), held, 0.05f);
        // The body animation chosen (the idle variety may play "idle2" over it).
        EXPECT_EQ(engine().find("s")->getComponent<game::SpineEntity>()->setAnimation, "idle");
    }
}

TEST_F(TroopTest, AStarvingTroopSitsDownInTheCrossing) {
    open({soldier("s", 0)});
    level()->stats_food = 0;
    npc("s")->targetPosition = {6, 0};
    seconds(1);
    EXPECT_TRUE(npc("s")->isStarving);
    EXPECT_TRUE(playing("s") == "idle_sit" || playing("s") == "idle_sit2") << playing("s");
    EXPECT_NEAR(x("s"), 0, 0.05f);
}

TEST_F(TroopTest, TheFaceFollowsTheNeeds) {
    open({soldier("s", 0)});
    auto* spine = engine().find("s")->getComponent<game::SpineEntity>();
    auto face = [&] { return npc("s")->skeletonAnimation->findSlot("face")->attachmentName; };
    struct Case {
        int food, warmth;
        const char* face;
    };
    for (const Case c : {Case{10, 100, "face_tired"}, Case{11, 60, "face_sad"}, Case{11, 61, "face_blink"},
                         Case{100, 100, "face_blink"}}) {
        SCOPED_TRACE(std::to_string(c.food) + " food, " + std::to_string(c.warmth) + " warmth");
        level()->stats_food = c.food;
        level()->stats_cold = c.warmth;
        spine->UpdateFace();
        EXPECT_EQ(face(), c.face);
    }
    // A blink opens the eyes again.
    seconds(game::SpineEntity::kBlinkSeconds + 0.05f);
    EXPECT_EQ(face(), "face_skin");
}

TEST_F(TroopTest, SentriesShootTheirTargetOutsideTheCrossing) {
    open({soldier("gunner", -3, R"("stationary": true, "animationSuffix": "_gun", "SpineObjectToShootAt": "@target")"),
          soldier("idler", 3, R"("stationary": true)"),
          R"({"name": "target", "position": [6, 0, 0], "children": [
              {"name": "spine", "components": [{"type": "SkeletonAnimation", "skeletonName": "soldier"}]}]})"},
         "level3");
    auto* target = engine().find("target")->getComponentInChildren<eng::SkeletonAnimation>();
    bool fired = false, hit = false;
    // The idle variety comes every 6 to 7 s; the shot is an event of the fire animation.
    for (int i = 0; i < 9 * 60; ++i) {
        frames(1);
        const std::string shown = playing("gunner");
        fired = fired || shown == "fire_gun" || shown == "fire_gun2";
        hit = hit || target->currentAnimationName(0) == "hit";
    }
    EXPECT_TRUE(fired);
    EXPECT_TRUE(hit);
    // Shot at from the left, the target turns to face the shooter.
    EXPECT_TRUE(target->skeleton()->flipX);
    EXPECT_NEAR(x("gunner"), -3, 1e-4f);

    // A sentry with no animation of its own keeps what it plays, and says so at each tick.
    EXPECT_GE(log.count("no anim set for stationary npc"), 1u);
    EXPECT_EQ(playing("idler"), "idle");
}

TEST_F(TroopTest, ASoldierLeansOnABarricadeWhileItTouchesIt) {
    open({soldier("s", 0, R"("randomizeSkins": false)"),
          R"({"name": "barricade", "tag": "Barrier", "layer": 8, "position": [3, 0.75, 0],
              "components": [{"type": "BoxCollider2D", "size": [0.4, 1.5]}]})"});
    auto* anim = npc("s")->skeletonAnimation.get();
    npc("s")->canPatrol = false;
    npc("s")->targetPosition = {6, 0};
    seconds(3);
    EXPECT_LT(x("s"), 3) << x("s");  // held by the barricade
    EXPECT_EQ(anim->currentAnimationName(game::SpineEntity::kPoseTrack), "idle_barricade");

    npc("s")->targetPosition = {-4, 0};
    seconds(2);
    EXPECT_EQ(anim->currentAnimationName(game::SpineEntity::kPoseTrack), "");
}

TEST_F(TroopTest, TheHighlightShowsWhereFoodCanBeGiven) {
    struct Case {
        const char* scene;
        bool panelOpen, onThisQuest, dragging;
        bool over, highlight;
    };
    const Case cases[] = {
        {"level2", true, false, false, true, true},  // the food panel is open
        {"level2", false, false, false, true, false},
        {"level1", true, true, true, true, true},  // the mission's soldier, its item dragged
        {"level1", true, true, false, true, false},
        {"level1", true, false, true, false, false},  // not the soldier of the mission
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.panelOpen ? " open" : " closed") + (c.onThisQuest ? " quest" : "") +
                     (c.dragging ? " dragging" : ""));
        open({soldier("s", 0), R"({"name": "panel"})"}, c.scene);
        eng::GameObject* panel = engine().find("panel");
        panel->setActive(c.panelOpen);
        level()->hud_toppings = panel;
        level()->hud_item_quest = panel;
        level()->on_quest = c.onThisQuest;
        level()->npc_quest = c.onThisQuest ? engine().find("s") : nullptr;
        level()->draggingFood = c.dragging;
        frames(1);
        auto* highlight = engine().find("s")->child(0)->getComponent<eng::SpriteRenderer>();
        auto* glow = engine().find("s")->find("spine")->getComponent<eng::SpriteOutline>();
        EXPECT_EQ(glow->enabled(), c.dragging);

        npc("s")->onPointerEnter({});
        EXPECT_EQ(level()->overNPC, c.over);
        EXPECT_EQ(highlight->enabled(), c.highlight);
        npc("s")->onPointerExit({});
        EXPECT_FALSE(level()->overNPC);
        EXPECT_FALSE(highlight->enabled());
    }
}

TEST_F(TroopTest, SoldiersAreDressedOnTheirFirstFrames) {
    const std::string friar = R"({"template": "NPC_SOLDIER", "name": "friar", "position": [4, 0.3, 0],
        "overrides": {"": {"components": {"NPC": {"randomizeSkins": false}}},
                      "spine": {"components": {"SkeletonAnimation": {"skin": "fraile"}}}}})";
    for (const char* scene : {"level1", "level2"}) {
        SCOPED_TRACE(scene);
        open({soldier("friend", -2), soldier("enemy", 0, R"("isEnemy": true)"), friar}, scene);
        seconds(0.3f);
        auto skinOf = [&](const char* name) { return npc(name)->skeletonAnimation->skeleton()->skin()->name; };
        auto attachment = [&](const char* name, const char* slot) {
            return npc(name)->skeletonAnimation->findSlot(slot)->attachmentName;
        };
        const std::string uniform = skinOf("friend");
        EXPECT_TRUE(uniform == "soldier1" || uniform == "soldier2" || uniform == "soldier3" || uniform == "soldier4")
            << uniform;
        EXPECT_EQ(skinOf("enemy"), "default");  // an enemy keeps the uniform of its scene
        const std::string head = attachment("enemy", "head");
        EXPECT_TRUE(head == "soldier3" || head == "soldier4") << head;
        EXPECT_EQ(skinOf("friar"), "fraile");
        EXPECT_EQ(attachment("friar", "hammer"), "hammer");
        // The preparations are done bareheaded.
        EXPECT_EQ(attachment("friend", "hat").empty(), std::string(scene) == "level1");
    }
    EXPECT_EQ(log.count("found fraile"), 2u);
}

}  // namespace
