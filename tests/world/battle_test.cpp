// The battle in a small world: the cannon from the game's own template on
// flat ground, soldiers from theirs, barricades and occupation circles; the
// aim, the shot, the blast, the attacks and the circles that win the level.
#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/collision_2d.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/components/text_mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/track_entry.h"
#include "game/world/ball.h"
#include "game/world/barricade.h"
#include "game/world/game_trajectory_manager.h"
#include "game/world/npc.h"
#include "game/world/occupation_script.h"
#include "game/world/trajectory.h"
#include "tests/world/player_fixture.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::Ball;
using game::GameTrajectoryManager;
using game::NPC;

// A soldier of the template standing at (x, 0.3), enemy or friend.
std::string soldier(const std::string& name, float x, bool enemy) {
    // The text starts with a comma because it is appended to a list of scene objects, so several
    // calls can be joined with +. Braces meant for the JSON are doubled, since fmt takes single
    // ones as placeholders. A stationary soldier who cannot patrol stays at x, which the distance
    // checks depend on.
    return fmt::format(R"(, {{"template": "NPC_SOLDIER", "name": "{}", "position": [{}, 0.3, 0],
        "overrides": {{"": {{"components": {{"NPC": {{"isEnemy": {}, "alive": true, "stationary": true, "canPatrol": false}}}}}}}}}})",
                       name, x, enemy ? "true" : "false");
}

std::string barricade(const std::string& name, float x) {
    // The box is 1.7 high and its centre is 0.85 up, so it stands on y = 0 with its top at 1.7.
    // The three sprites are in the order of the stages 0, 1 and 2.
    return fmt::format(R"(, {{"name": "{}", "tag": "Barrier", "position": [{}, 0, 0], "components": [
        {{"type": "SpriteRenderer", "sprite": "world/barricade_intact"}},
        {{"type": "BoxCollider2D", "size": [1.4, 1.7], "offset": [0, 0.85]}},
        {{"type": "Barricade", "spriteArray": ["world/barricade_intact", "world/barricade_damaged", "world/barricade_destroyed"]}}]}})",
                       name, x);
}

std::string circle(const std::string& name, float x) {
    // The name is used twice: for the object and in the "@name/ring" path to its own ring. The
    // label shows the percentage and the ring's four children are its segments, so one segment
    // stands for 25 %.
    return fmt::format(R"(, {{"name": "{}", "position": [{}, 0, 0], "components": [
        {{"type": "SpriteRenderer", "sprite": "ui/circle"}}, {{"type": "OccupationScript", "ImageCircle": "@{}/ring"}}],
        "children": [{{"name": "label", "components": [{{"type": "TextMesh"}}]}},
                     {{"name": "ring", "children": [{{"name": "s0"}}, {{"name": "s1"}}, {{"name": "s2"}}, {{"name": "s3"}}]}}]}})",
                       name, x, name);
}

// Tests open a battle first, then place a cannon and take the ball from it. The helpers return
// references to objects of the open scene, so they must be fetched again after another openBattle,
// as the loops below do.
class BattleTest : public playertest::PlayerFixture {
protected:
    // The battle world with the given objects; the general stands at 0 on foot.
    void openBattle(const std::string& extra = "") {
        open("level3", playertest::worldScene(playertest::WorldSpec{.extra = extra}));
        seconds(0.2f);  // the general gets down; the controller takes his skeleton
    }
    // A cannon of the game's template resting on the ground at x.
    GameTrajectoryManager& cannonAt(float x) {
        eng::TemplateRef t = engine().scenes().findTemplate("CANNON");
        EXPECT_TRUE(bool(t));
        eng::GameObject* c = engine().scenes().instantiate(t, {x, 0.01f, -3.75f}, glm::quat(1, 0, 0, 0));
        // Gives the new cannon's components two frames to start before a test uses its ball, bow
        // or trajectory.
        frames(2);
        return *c->getComponent<GameTrajectoryManager>();
    }
    // Dereferenced without a check: the cannon must already hold its ball.
    Ball& ballOf(GameTrajectoryManager& m) { return *m.ball.get(); }
    void putGeneral(float x) { general().transform().setPosition({x, 0.42f, 0}); }
    // Also finds soldiers that have been put away. The name must exist and carry an NPC, as the
    // result is dereferenced directly.
    NPC& npc(const std::string& name) { return *engine().findIncludingInactive(name)->getComponent<NPC>(); }
    // Calls the collision handler directly with an empty collision, so the blast goes off exactly
    // where the test has put the ball, without waiting for physics.
    void hit(Ball& ball) { ball.onCollisionEnter2D(eng::Collision2D{}); }
};

TEST_F(BattleTest, TheCannonArmsOnlyWithTheGeneralBesideTheBarrel) {
    openBattle();
    auto& cannon = cannonAt(5);
    const glm::vec3 barrel = cannon.bow->transform().position();
    EXPECT_NEAR(barrel.z, 0, 1e-4) << "the barrel sits at the general's depth";
    // The limit lies between the two: 2.9 units still arms the cannon and 3.0 already does not.
    for (auto [offset, arms] : {std::pair{2.9f, true}, std::pair{3.0f, false}}) {
        // The first case leaves it true, which would hide a refusal in the second.
        cannon.clicked = false;
        // Only x differs from the barrel's position, so the distance is exactly the offset.
        general().transform().setPosition(barrel - glm::vec3(offset, 0, 0));
        log.clear();
        cannon.onPointerDown(eng::PointerEvent{});
        EXPECT_EQ(cannon.clicked, arms) << offset;
        EXPECT_EQ(log.contains("too far to operate!"), !arms) << offset;
    }
}

TEST_F(BattleTest, ThePullSetsTheForceAndTurnsTheBarrel) {
    openBattle();
    auto& cannon = cannonAt(5);
    // Makes the diagonal pull (-k, -k) exactly 3 units long.
    const float k = 3 / std::sqrt(2.0f);
    struct Case {
        glm::vec2 pull;  // from where the aim began to the finger now
        float force;
        float degrees;
    };
    // The force is four times the pull: 3 units give 12 and 2 give 8. One unit gives 6 instead of
    // 4, so a short pull is raised to a least force. The barrel points against the pull: down and
    // left aims at 45 degrees, down at 90, right at 180.
    for (const Case& c : {Case{{-k, -k}, 12, 45}, Case{{0, -1}, 6, 90}, Case{{2, 0}, 8, 180}}) {
        // The aim starts away from the origin and from the cannon, so only the difference between
        // the two finger points can give the expected force.
        cannon.OnDragStart({10, 2});
        cannon.OnDrag(glm::vec2(10, 2) + c.pull);
        EXPECT_NEAR(glm::length(cannon.force), c.force, 1e-4);
        const float z = cannon.bow->transform().eulerAngles().z;
        // Brings a negative angle into the range from 0 to 360, so -180 and 180 count as the same
        // direction.
        EXPECT_NEAR(std::fmod(z + 360, 360.0f), c.degrees, 1e-3);
        cannon.OnDragEnd();
        // Ends the shot that OnDragEnd began, so the next case starts with the ball put away.
        ballOf(cannon).HitCleanUp();
    }
    cannon.OnDragStart({1, 1});
    cannon.OnDrag({1, 1});
    // No pull means exactly zero force: the least force of a short pull does not apply here.
    EXPECT_EQ(cannon.force, glm::vec2(0)) << "a release without a pull drops the ball";
}

// The dots lie on the flight the ball really takes.
TEST_F(BattleTest, ThePreviewDotsLieOnTheBallsFlight) {
    openBattle();
    auto& cannon = cannonAt(-8);
    // To the left of the cannon, out of the way of a shot that flies right.
    putGeneral(-9);
    auto& traj = *cannon.trajectory.get();
    // Without this, an empty or very short list of dots would let the comparison below pass on
    // next to nothing.
    ASSERT_GT(traj.dotsList.size(), 5u);
    cannon.OnDragStart({0, 0});
    cannon.OnDrag({-1.2f, -1.6f});  // a pull of 2 units: force (4.8, 6.4)
    // The dots are copied while the aim is still held, before the release can change them.
    std::vector<glm::vec2> dots;
    for (auto& d : traj.dotsList) dots.emplace_back(d->transform().position());
    const glm::vec2 from(ballOf(cannon).pos());
    cannon.OnDragEnd();
    const float dt = engine().time().fixedDeltaTime;
    // Entry n is the ball's position after n steps, with the start as entry 0. Each frame lasts
    // exactly one fixed step, so index and flight time match.
    std::vector<glm::vec2> flight{from};
    // Stops when the ball is no longer in flight, or after 60 steps if it stays up.
    for (int i = 0; i < 60 && ballOf(cannon).shot; ++i) {
        engine().runFrames(1, dt);
        flight.emplace_back(ballOf(cannon).pos());
    }
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // Dot i belongs to the time (i + 1) * dotSpacing, so the first is one spacing ahead of the
        // barrel. Divided by dt this is a step number with a fraction: if a spacing were 2.5
        // steps, dot 0 would be compared with the point halfway between entries 2 and 3.
        const float t = float(i + 1) * traj.dotSpacing / dt;
        const auto step = std::size_t(t);
        // Also guards the read of flight[step + 1] below.
        ASSERT_LT(step + 1, flight.size()) << "the ball landed before dot " << i;
        const glm::vec2 there = glm::mix(flight[step], flight[step + 1], t - float(step));
        EXPECT_LT(glm::distance(there, dots[i]), 0.05f) << "dot " << i;
    }
}

TEST_F(BattleTest, TheBlastDamagesOnlyTheNearestBarricadeInReach) {
    // The reach ends between the two distances: a barricade 3.9 units from the ball is damaged,
    // one at 4.1 is not. Each case opens a fresh battle, so the stage starts at 0.
    for (auto [x, damaged] : {std::pair{3.9f, true}, std::pair{4.1f, false}}) {
        openBattle(barricade("B", 10 + x));
        auto& cannon = cannonAt(-8);
        Ball& ball = ballOf(cannon);
        // An aim without a pull is enough to bring the ball into play; the test then moves it to
        // the centre it wants for the blast.
        cannon.OnDragStart({0, 0});
        cannon.OnDragEnd();
        ball.transform().setPosition({10, 0.5f, 0});
        log.clear();
        hit(ball);
        auto& b = *engine().findIncludingInactive("B")->getComponent<game::Barricade>();
        EXPECT_EQ(b.stage, damaged ? 1 : 0) << x;
        EXPECT_EQ(log.contains("barricade too far!"), !damaged) << x;
    }
}

TEST_F(BattleTest, TheBlastDefeatsTheEnemiesNearItAndLeavesFriends) {
    // With the ball at x = 10, e1 and e2 are 4 units away on either side, the friend 3 and
    // farEnemy 9. The friend is nearer than the enemies, so only his side can spare him.
    openBattle(soldier("e1", 14, true) + soldier("e2", 6, true) + soldier("friend", 13, false) +
               soldier("farEnemy", 19, true));
    auto& cannon = cannonAt(-8);
    Ball& ball = ballOf(cannon);
    cannon.OnDragStart({0, 0});
    cannon.OnDragEnd();
    ball.transform().setPosition({10, 0.5f, 0});
    hit(ball);
    EXPECT_FALSE(npc("e1").isEnemy);
    EXPECT_FALSE(npc("e2").alive);
    EXPECT_TRUE(npc("farEnemy").isEnemy) << "8 or more units away";
    EXPECT_FALSE(npc("friend").isEnemy);
    EXPECT_TRUE(npc("friend").alive) << "the friend is untouched";
    // A defeated enemy loses this flag when he flees, so it shows that the friend was not sent
    // running.
    EXPECT_TRUE(npc("friend").stationary);
    EXPECT_TRUE(log.contains("barricade too far!")) << "no barricade at all: the blast still counts";
    // The ball is not put away within the hit itself but shortly after, so the test has to wait.
    seconds(0.3f);
    EXPECT_FALSE(ball.gameObject().activeSelf()) << "put away after the hit";
}

TEST_F(BattleTest, AnEnemyTheBlastTookLosesHisAttackButtonAtOnce) {
    // An enemy of the template with the attack button over him, as the battle has.
    const auto armed = [](const std::string& name, float x) {
        return fmt::format(R"(, {{"template": "NPC_SOLDIER", "name": "{}", "position": [{}, 0.3, 0],
            "overrides": {{"": {{"components": {{"NPC": {{"isEnemy": true, "alive": true, "stationary": true, "canPatrol": false}}}},
                "children": [{{"name": "btn_attack", "components": [{{"type": "SphereCollider", "radius": 0.7}},
                    {{"type": "ButtonEffect", "id": "attack"}}]}}]}}}}}})",
                           name, x);
    };
    openBattle(armed("near", 10) + armed("far", 19));
    const auto buttonOf = [this](const char* enemy) -> eng::GameObject* {
        eng::GameObject* o = engine().findIncludingInactive(enemy);
        // Looks only at direct children, and a missing enemy gives null, which the ASSERTs below
        // report.
        for (std::size_t i = 0; o && i < o->childCount(); ++i)
            if (o->child(i)->name() == "btn_attack") return o->child(i);
        return nullptr;
    };
    eng::GameObject* nearButton = buttonOf("near");
    eng::GameObject* farButton = buttonOf("far");
    ASSERT_NE(nearButton, nullptr);
    ASSERT_NE(farButton, nullptr);
    // Set by hand, as if the pointer were on an attack button, so that the defeat has something to
    // clear.
    level().above_button = true;
    // True is passed where the blast is the cause; the attack button tests pass false.
    level().AttackNPC(engine().findIncludingInactive("near"), true);
    frames(1);
    EXPECT_FALSE(nearButton->activeSelf());
    EXPECT_FALSE(level().above_button);
    EXPECT_TRUE(farButton->activeSelf()) << "an enemy still standing keeps his";
}

TEST_F(BattleTest, ABallFiredAtTheGroundExplodesWhereItLands) {
    openBattle(barricade("B", -2));
    auto& cannon = cannonAt(-8);
    putGeneral(-9);
    Ball& ball = ballOf(cannon);
    cannon.OnDragStart({0, 0});
    // The pull (-1, -1.5) gives a force of about (4, 6), up and to the right. Flight and landing
    // are left to physics here, with no call to hit.
    cannon.OnDrag({-1, -1.5f});
    cannon.OnDragEnd();
    seconds(2);
    EXPECT_TRUE(ball.collided);
    EXPECT_FALSE(log.contains("ball hit nothing?"));
    // The ball was never moved by hand, so this also shows that it came down within the blast's
    // reach of the barricade at -2.
    EXPECT_EQ(engine().findIncludingInactive("B")->getComponent<game::Barricade>()->stage, 1);
}

TEST_F(BattleTest, TheCameraPullsOutWhileAimingAndComesBackAfterTheHit) {
    openBattle(R"(, {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 4}, {"type": "FollowCamera", "orthographicSize": 4}]})");
    auto& cannon = cannonAt(-8);
    auto* cam = eng::FollowCamera::active(engine());
    ASSERT_NE(cam, nullptr);
    cannon.OnDragStart({0, 0});
    // Long enough for the zoom to finish: the size must have reached kAimZoom, not just be on its
    // way.
    seconds(1.1f);
    EXPECT_NEAR(cam->orthographicSize, GameTrajectoryManager::kAimZoom, 1e-3);
    cannon.OnDragEnd();
    hit(ballOf(cannon));
    // The way back begins with the hit, and 1.5 s must be enough to reach kRestZoom.
    seconds(1.5f);
    EXPECT_NEAR(cam->orthographicSize, Ball::kRestZoom, 1e-3);
}

// A hit just before the miss check is no miss: the ball is put away by the
// hit's clean-up and the camera comes back.
TEST_F(BattleTest, AHitJustBeforeTheMissCheckIsNoMiss) {
    openBattle();
    auto& cannon = cannonAt(-8);
    Ball& ball = ballOf(cannon);
    cannon.OnDragStart({0, 0});
    cannon.OnDrag({0, -3});  // straight up
    cannon.OnDragEnd();
    ball.rb->setGravityScale(0);  // it touches nothing until the test says so
    seconds(Ball::kMissSeconds - 0.1f);
    // Makes sure that the ball is still in flight, so the hit below is what ends the shot.
    ASSERT_TRUE(ball.shot);
    hit(ball);
    // Carries the clock from 0.1 s before the miss check to 0.2 s after it, so a check that
    // ignored the hit would show in the log.
    seconds(0.3f);
    EXPECT_FALSE(log.contains("ball hit nothing?"));
    EXPECT_FALSE(ball.shot);
    EXPECT_FALSE(ball.gameObject().activeSelf());
}

TEST_F(BattleTest, AShotThatTouchesNothingEndsAfterFourSeconds) {
    openBattle();
    auto& cannon = cannonAt(-8);
    Ball& ball = ballOf(cannon);
    cannon.OnDragStart({0, 0});
    cannon.OnDrag({0, -3});
    cannon.OnDragEnd();
    ball.rb->setGravityScale(0);  // off into the sky for ever
    // Just past the check, which must both log the miss and put the ball away.
    seconds(Ball::kMissSeconds + 0.1f);
    EXPECT_TRUE(log.contains("ball hit nothing?"));
    EXPECT_FALSE(ball.gameObject().activeSelf());
}

TEST_F(BattleTest, TheAttackButtonPicksSwordOrGunByDistance) {
    // The sword is used up to 1.5 units and the gun at 1.6, so the switch lies between them.
    for (auto [d, anim] : {std::pair{1.5f, "fire_sword_special"}, std::pair{1.6f, "fire_gun_special"}}) {
        openBattle(soldier("enemy", 5, true));
        eng::GameObject& e = *engine().findIncludingInactive("enemy");
        // At exactly d in the plane, whatever the heights they settled at.
        const glm::vec3 at = e.transform().position();
        const float dy = general().transform().position().y - at.y;
        // The sideways gap is worked out so that the whole distance is d: with d = 1.5 and dy =
        // 0.12 it is sqrt(2.25 - 0.0144), about 1.495. This needs dy to be smaller than d. The
        // general keeps his own height, since at.y + dy is where he stood.
        general().transform().setPosition({at.x - std::sqrt(d * d - dy * dy), at.y + dy, 0});
        level().AttackNPC(&e, false);
        auto* spine = level().player_spine.get();
        ASSERT_NE(spine, nullptr);
        // Read straight after the call, without a frame: the attack sets its animation at once.
        EXPECT_EQ(spine->currentAnimationName(game::Level1::kAttackTrack), anim) << d;
    }
}

TEST_F(BattleTest, ADefeatedEnemyFleesFadesAndGoesAndIsNotAttackedTwice) {
    openBattle(soldier("enemy", 5, true) + circle("C", 5));
    eng::GameObject& e = *engine().findIncludingInactive("enemy");
    frames(1);
    auto& c = *engine().findIncludingInactive("C")->getComponent<game::OccupationScript>();
    // One living enemy in reach takes 10 from 100.
    EXPECT_EQ(c.occupation_stage, 90);
    level().AttackNPC(&e, false);
    frames(1);
    EXPECT_EQ(c.occupation_stage, 100) << "a defeated enemy stops holding its circle at once";
    EXPECT_GT(npc("enemy").targetPosition.x, 150) << "it runs off to the right";
    EXPECT_FALSE(npc("enemy").stationary);
    // Drops the line of the first attack, so only a second one could fail the check below.
    log.clear();
    level().AttackNPC(&e, false);
    EXPECT_FALSE(log.contains("attacked enemy"));
    // Together with the frame above this stays just under 5 s after the defeat; the next 0.4 s go
    // past it.
    seconds(4.8f);
    EXPECT_TRUE(e.activeSelf());
    seconds(0.4f);
    EXPECT_FALSE(e.activeSelf()) << "gone 5 s after the defeat";
}

TEST_F(BattleTest, TheCircleCountsOnlyLivingEnemiesWithinReach) {
    std::string troop;
    // Twelve enemies from x = 30 to 33.3, no more than 2.3 units from the circle at 31. At 10 each
    // they would take 120, so the stage has to stop at 0.
    for (int i = 0; i < 12; ++i) troop += soldier(fmt::format("e{}", i), 30 + 0.3f * float(i), true);
    // For the circle at 41, the friend is 1 unit away but on the wrong side, "near" stands in it
    // and "edge" is 5.1 units off. That leaves one enemy and a stage of 90.
    troop += soldier("friend", 40, false) + soldier("near", 41, true) + soldier("edge", 46.1f, true);
    openBattle(troop + circle("Crowded", 31) + circle("Few", 41) + barricade("B", 60));
    frames(2);
    auto& crowded = *engine().findIncludingInactive("Crowded")->getComponent<game::OccupationScript>();
    auto& few = *engine().findIncludingInactive("Few")->getComponent<game::OccupationScript>();
    EXPECT_EQ(crowded.occupation_stage, 0);
    EXPECT_EQ(few.occupation_stage, 90) << "the friend and the soldier 5 or more units off do not count";
    // Two die and seven, e2 to e8, change sides; either flag alone takes a soldier out of the
    // count. e9, e10 and e11 remain: 100 - 3 * 10 = 70.
    npc("e0").alive = false;
    npc("e1").alive = false;
    for (int i = 2; i < 9; ++i) npc(fmt::format("e{}", i)).isEnemy = false;
    frames(1);
    EXPECT_EQ(crowded.occupation_stage, 70) << "three enemies left";
    auto* label = engine().findIncludingInactive("Crowded")->getComponentInChildren<eng::TextMesh>(true);
    EXPECT_EQ(label->text, "70%");
    auto* ring = engine().findIncludingInactive("Crowded")->find("ring");
    int shown = 0;
    for (std::size_t i = 0; i < ring->childCount(); ++i) shown += ring->child(i)->activeSelf() ? 1 : 0;
    // 70 % of four is 2.8 segments, shown as three.
    EXPECT_EQ(shown, 3) << "70 % of a ring of four segments";
}

TEST_F(BattleTest, ConfettiOnceAndTheBattleIsWonOnlyWhenEveryCircleIsTaken) {
    // The wanderer at 12.5 is 7.5 units from both circles and holds neither. "Taken" therefore
    // starts at 100 and celebrates, while the enemy in "Held" keeps it at 90.
    openBattle(soldier("enemy", 20, true) + soldier("wanderer", 12.5f, true) + circle("Taken", 5) + circle("Held", 20));
    frames(2);
    EXPECT_EQ(log.count("festejo"), 1u);
    level().CheckOccupations();
    // The victory figure is the mean of the circles: (100 + 90) / 2 = 95.
    EXPECT_NEAR(level().stats_victory, 95, 1e-4) << "circles at 100 and 90";
    EXPECT_FALSE(game::GameData::getInstance().isWin);
    // An enemy walks into the taken circle and leaves again: no second celebration.
    eng::GameObject& w = *engine().findIncludingInactive("wanderer");
    // Moved by hand with frames in between, so the circle can notice him both arriving and
    // leaving.
    w.transform().setPosition({5, 0.3f, 0});
    frames(2);
    w.transform().setPosition({12.5f, 0.3f, 0});
    frames(2);
    EXPECT_EQ(log.count("festejo"), 1u);
    level().AttackNPC(&w, true);
    level().AttackNPC(engine().findIncludingInactive("enemy"), true);
    frames(1);
    // The second celebration belongs to "Held", freed by the defeat of its enemy. "Taken" has
    // already had its own.
    EXPECT_EQ(log.count("festejo"), 2u);
    level().CheckOccupations();
    EXPECT_NEAR(level().stats_victory, 100, 1e-4);
}

TEST_F(BattleTest, ABarricadeBreaksInTwoHitsAndStaysBroken) {
    openBattle(barricade("B", 5));
    auto& b = *engine().findIncludingInactive("B")->getComponent<game::Barricade>();
    auto* box = b.gameObject().getComponent<eng::BoxCollider2D>();
    // The look expected after each of three hits; the last one repeats because a destroyed
    // barricade does not change further.
    const char* looks[] = {"world/barricade_damaged", "world/barricade_destroyed", "world/barricade_destroyed"};
    for (int hitNumber = 0; hitNumber < 3; ++hitNumber) {
        b.ChangeSprite();
        EXPECT_EQ(b.stage, std::min(hitNumber + 1, 2));
        EXPECT_EQ(b.spriteRenderer->sprite, looks[hitNumber]);
        // The collider survives the first hit and is off from the second on, so a destroyed
        // barricade no longer stands in the way.
        EXPECT_EQ(box->enabled(), hitNumber == 0);
    }
}

}  // namespace

namespace {

// The cannon panel in the battle's HUD (the fixture's HUD has none).
const char* kCannonPanel = R"(, {"name": "Hud2", "components": [{"type": "Canvas"}], "children": [
    {"name": "panel_cannon", "components": [{"type": "RectTransform"}]}]})";

// Adds nothing to BattleTest; the tests of the cannon panel only get a suite name of their own.
class CannonPanelTest : public BattleTest {};

TEST_F(CannonPanelTest, TheCannonButtonOpensAndClosesThePanelAndRefusesOnHorseback) {
    open("level3", playertest::worldScene(playertest::WorldSpec{.extra = kCannonPanel}));
    seconds(0.2f);
    eng::GameObject* panel = engine().findIncludingInactive("panel_cannon");
    eng::GameObject* fire = engine().findIncludingInactive("btn_fire");
    ASSERT_TRUE(panel && fire);
    level().hud_cannon = panel;  // found under "GameUI" in a real scene
    // Starts closed, so the first toggle has to open it.
    panel->setActive(false);
    level().ToggleCannon();
    EXPECT_TRUE(panel->activeSelf());
    // The fire button and the panel take turns: opening one hides the other.
    EXPECT_FALSE(fire->activeSelf());
    level().ToggleCannon();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(fire->activeSelf());
    // A static flag, so it can be set here without a player object. The panel is closed at this
    // point and the toggle must leave it so.
    game::MoveToClickInput::riding = true;
    level().ToggleCannon();
    EXPECT_FALSE(panel->activeSelf()) << "no cannon from the saddle";
}

TEST_F(CannonPanelTest, SpawnCannonPlacesOneUnderThePointerBehindTheWorld) {
    openBattle();
    const glm::vec2 at{6, 3};
    // The wanted world point is turned into a screen position, and the frame lets the input take
    // it in before SpawnCannon reads the pointer.
    engine().input().mouseMove(screenOf(at));
    frames(1);
    level().SpawnCannon();
    eng::GameObject* cannon = engine().findWithTag("Cannon");
    ASSERT_NE(cannon, nullptr);
    EXPECT_NEAR(cannon->transform().position().x, at.x, 0.01f);
    EXPECT_NEAR(cannon->transform().position().y, at.y, 0.01f);
    // Only x and y come from the pointer; the depth is a fixed constant.
    EXPECT_FLOAT_EQ(cannon->transform().position().z, game::Level1::kCannonDepth);
    seconds(1.5f);
    // Spawned 3 units up, the cannon has 1.5 s to fall and settle.
    EXPECT_NEAR(cannon->transform().position().y, 0, 0.05f) << "it drops onto the ground";
}

}  // namespace

namespace {

TEST_F(BattleTest, ACannonDroppedOnABarricadeSinksIntoItToTheGround) {
    openBattle(barricade("B", 6));
    eng::TemplateRef t = engine().scenes().findTemplate("CANNON");
    // Released straight above the barricade, so it cannot reach the ground without meeting its
    // box.
    eng::GameObject* c = engine().scenes().instantiate(t, {6, 4, -3.75f}, glm::quat(1, 0, 0, 0));
    seconds(2);
    // The contact is reported although it does not hold the cannon up, so the low height below is
    // not the result of missing the barricade.
    EXPECT_TRUE(log.contains("collision gameObject is Cannon"));
    EXPECT_NEAR(c->transform().position().y, 0, 0.05f) << "not resting on the barricade's top at 1.7";
}

}  // namespace
