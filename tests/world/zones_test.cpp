// The zones of the world levels: the fade-in-front zone and its camera
// zoom (leaving always backs the camera out to 3.5), the reverse interior,
// the exit that lets each soldier out once and ignores the general, and
// the "z" shortcut in a scene without the cake.
#include "engine/physics2d/collider_2d.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/world/npc.h"
#include "game/world/transparent_on_enter.h"
#include "game/world/trigger_exit.h"
#include "tests/world/player_fixture.h"

namespace {

using playertest::PlayerFixture;
using playertest::WorldSpec;

// The leading comma lets this fragment follow another object in the scene's list. Both sizes are
// 4, so a test that expects the zoom to be left alone compares with 4.0.
constexpr const char* kCamera = R"(, {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [{"type": "Camera", "orthographicSize": 4},
                   {"type": "FollowCamera", "target": "@WorldPlayer/zorv_go", "orthographicSize": 4}]})";

// The flag is spliced in as a bare JSON true or false, not as a quoted string. The trigger
// callbacks are called by hand in the tests that use this zone, so nobody has to walk to x = 30.
std::string zone(const std::string& name, bool reverse) {
    return R"(, {"name": ")" + name + R"(", "position": [30, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "ui/white_square"},
        {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
        {"type": "TransparentOnEnter", "reverse": )" +
           (reverse ? "true" : "false") + "}]}";
}

class Zones : public PlayerFixture {
protected:
    // The camera goes in ahead of the test's own objects, so `extra` must begin with a comma of
    // its own, as the string from zone() does.
    void openWith(const std::string& extra) {
        open("level2", playertest::worldScene(WorldSpec{.extra = std::string(kCamera) + extra}));
    }
    eng::Collider2D& generalCollider() { return *general().getComponent<eng::Collider2D>(); }
    float alpha(const std::string& name) { return at(name).getComponent<eng::SpriteRenderer>()->color.a; }
    // The result is dereferenced unchecked, so the name must exist in the scene. A test that
    // expects an object to be gone calls findIncludingInactive itself and compares with nullptr.
    eng::GameObject& at(const std::string& name) { return *engine().findIncludingInactive(name); }
    eng::FollowCamera& camera() { return *eng::FollowCamera::active(engine()); }
    template <class T>
    T& comp(const std::string& name) {
        // The component must be present on the object, as there is no null check here either.
        return *at(name).getComponent<T>();
    }
};

TEST_F(Zones, LeavingTheZoneLeavesTheSpriteOpaqueAndTheCameraAt3_5WhateverTheZoomBefore) {
    openWith(zone("wall", false));
    auto& wall = comp<game::TransparentOnEnter>("wall");
    // {the zoom before entering, how long he stays inside}: leaving mid zoom-in too.
    for (auto [before, inside] : {std::pair{6.0f, 2.0f}, std::pair{4.0f, 0.5f}, std::pair{2.0f, 0.1f}}) {
        // The starting zooms lie on both sides of the 3.5 that leaving must reach: 6 and 4 are
        // above it and 2 is below, so the camera has to be able to move either way.
        camera().orthographicSize = before;
        wall.onTriggerEnter2D(generalCollider());
        seconds(inside);
        // Even the 0.1 second stay must have begun the fade; otherwise the opaque check after
        // leaving would pass without proving anything.
        EXPECT_LT(alpha("wall"), 1.0f);
        wall.onTriggerExit2D(generalCollider());
        // Two seconds have to cover both the fade and the zoom, because the checks below want the
        // end values and not something close to them.
        seconds(2);
        EXPECT_FLOAT_EQ(camera().orthographicSize, game::TransparentOnEnter::kZoomOut) << before;
        EXPECT_FLOAT_EQ(alpha("wall"), 1.0f) << before;
    }
    // Fully inside: the sprite is almost gone and the camera is close.
    wall.onTriggerEnter2D(generalCollider());
    seconds(2);
    EXPECT_FLOAT_EQ(alpha("wall"), game::TransparentOnEnter::kInsideAlpha);
    EXPECT_FLOAT_EQ(camera().orthographicSize, game::TransparentOnEnter::kZoomIn);
}

TEST_F(Zones, AReverseZoneShowsOnlyWhileTheGeneralIsInsideAndLeavesTheCameraAlone) {
    openWith(zone("room", true));
    // The sprite gets a second to reach alpha 0 with nobody inside, which is the resting state of
    // a reverse zone.
    seconds(1);
    EXPECT_FLOAT_EQ(alpha("room"), 0.0f);
    auto& room = comp<game::TransparentOnEnter>("room");
    room.onTriggerEnter2D(generalCollider());
    seconds(1);
    EXPECT_FLOAT_EQ(alpha("room"), game::TransparentOnEnter::kReverseInsideAlpha);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 4.0f);
    room.onTriggerExit2D(generalCollider());
    seconds(1);
    EXPECT_FLOAT_EQ(alpha("room"), 0.0f);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 4.0f);
}

TEST_F(Zones, TheExitLetsEachSoldierOutOnceInHeartsAndIgnoresTheGeneral) {
    openWith(R"(, {"name": "exit", "position": [15, 0, 0], "components": [
                   {"type": "BoxCollider2D", "size": [2, 4], "isTrigger": true}, {"type": "TriggerExit"}]},
                 {"name": "HeartPoof", "components": [{"type": "ParticleSystem", "sprite": "ui/circle"}]},
                 {"template": "NPC_SOLDIER", "name": "soldier", "position": [5, 0, 0]})");
    auto& exit = comp<game::TriggerExit>("exit");
    // The general goes first, while the count is still 0, so the single escape counted later can
    // only come from the soldier.
    exit.onTriggerEnter2D(generalCollider());
    EXPECT_EQ(level().NPCescaped, 0);
    EXPECT_FALSE(general().isDestroyed());

    // The soldier touches the zone with its circle and its box: one escape.
    eng::GameObject& soldier = at("soldier");
    // The list of colliders is fetched once, before the first call, so the second collider is
    // still delivered after the first has let the soldier out.
    for (auto* c : soldier.getComponents<eng::Collider2D>()) exit.onTriggerEnter2D(*c);
    EXPECT_EQ(level().NPCescaped, 1);
    EXPECT_TRUE(soldier.isDestroyed());
    // The hearts must appear where the soldier stood, at x = 5, and not at the exit's own x = 15.
    EXPECT_EQ(at("HeartPoof").transform().position(), glm::vec3(5, 0, 0));
    EXPECT_GT(comp<eng::ParticleSystem>("HeartPoof").particleCount(), 0);
    // The destroyed soldier can still be read until this frame runs. After it the lookup finds
    // nothing, and the `soldier` reference must not be used again.
    frames(1);
    EXPECT_EQ(engine().findIncludingInactive("soldier"), nullptr);
}

TEST_F(Zones, TheWalkingSoldierIsCountedByTheRealTrigger) {
    // The exit as the crossing has it, with a soldier walked into it by the physics.
    openWith(R"(, {"name": "exit", "position": [8, 1, 0], "components": [
                   {"type": "BoxCollider2D", "size": [2, 4], "isTrigger": true}, {"type": "TriggerExit"}]},
                 {"template": "NPC_SOLDIER", "name": "soldier", "position": [4, 0.5, 0]})");
    seconds(0.5f);
    auto* npc = at("soldier").getComponent<game::NPC>();
    ASSERT_NE(npc, nullptr);
    npc->targetPosition = {12, 0};
    // At most 20 half-second steps, so a soldier who never arrives fails the check below after 10
    // seconds instead of hanging. The count is tested before each pass because an escape destroys
    // the soldier, and `npc` must not be touched after that. The target x = 12 lies past the exit,
    // which spans x = 7 to 9, so he has to cross it.
    for (int i = 0; i < 20 && level().NPCescaped == 0; ++i) {
        npc->targetPosition = {12, 0};
        seconds(0.5f);
    }
    EXPECT_EQ(level().NPCescaped, 1);
}

TEST_F(Zones, TheZoomKeyWithoutTheCakeDoesNothingAndSaysSoOnce) {
    openWith(R"(, {"name": "keys", "components": [{"type": "CameraZoom"}]})");
    // A frame after each key change makes these two separate presses. The message must still be
    // logged only once.
    for (int i = 0; i < 2; ++i) {
        engine().input().keyDown("z");
        frames(1);
        engine().input().keyUp("z");
        frames(1);
    }
    EXPECT_EQ(log.count("no cake level in this scene"), 1);
    EXPECT_FLOAT_EQ(camera().orthographicSize, 4.0f);
}

}  // namespace
