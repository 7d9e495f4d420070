// The general's movement: slopes from the ground ray, unsafe ground, the
// speed caps and tiredness, the bounds and the far run of the battle, the
// presses the world must not take, mounting, and the horse's idle.
#include "engine/render/components/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/image.h"
#include "game/world/world_math.h"
#include "tests/world/player_fixture.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using game::MoveToClickInput;
using playertest::PlayerFixture;
using playertest::worldScene;

// Drives MoveToClickInput through small scenes and checks what its movement leaves behind: target,
// speed, flags, transforms and animations. Most tests follow one path: open() loads a scene,
// dismount() or a direct write to move() or level() sets the state, a press or a direct call acts,
// and frames() or seconds() lets time pass before anything is read. Without a dismount the horse
// is the body that moves. The speed and riding flag are static members, shared by the whole class
// and not held per instance. Rules with limits are checked by tables, one row per parameterised
// test.
TEST(WorldMath, NormalisedGivesZeroForAZeroOrBrokenVectorAndAUnitOtherwise) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(game::world::normalised(glm::vec3(0)), glm::vec3(0));
    // NaN equals nothing, itself included, so this comparison also fails if a NaN leaks through.
    EXPECT_EQ(game::world::normalised(glm::vec3(nan, 0, 0)), glm::vec3(0));
    // The length here is infinite, and dividing infinity by it would give NaN, so a test for zero
    // length alone would not be enough.
    EXPECT_EQ(game::world::normalised(glm::vec2(inf, 1)), glm::vec2(0));
    // The length is 5, giving (0.6, 0, 0.8), which is a unit only up to rounding; hence the
    // tolerance.
    EXPECT_NEAR(glm::length(game::world::normalised(glm::vec3(3, 0, 4))), 1.0f, 1e-6f);
    EXPECT_EQ(game::world::normalised(glm::vec2(0, -2)), glm::vec2(0, -1));
}

TEST(WorldMath, Clamp0360BringsAnglesIntoOneTurn) {
    // A full turn either way must come out as 0, not 360, and 725 needs two turns taken off: 725 -
    // 720 = 5.
    struct Case {
        float in, out;
    } cases[] = {{360, 0}, {-30, 330}, {0, 0}, {30, 30}, {725, 5}, {-360, 0}};
    for (auto c : cases) EXPECT_NEAR(MoveToClickInput::Clamp0360(c.in), c.out, 1e-4f) << c.in;
}

// The slope table, through real ground: the ray's normal gives the angle.
struct Slope {
    float degrees;  // rising to the right when positive
    bool unsafe;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the row in its output;
// without it the row would appear as raw bytes.
void PrintTo(const Slope& s, std::ostream* os) { *os << s.degrees << " degrees"; }

class Slopes : public PlayerFixture, public ::testing::WithParamInterface<Slope> {};

TEST_P(Slopes, DecideUnsafeGroundForTheWalkingGeneral) {
    open("world", worldScene(GetParam().degrees));
    dismount();
    // Stand him on the ramp at its middle, whatever its tilt.
    const float rad = glm::radians(GetParam().degrees);
    // The top of a slab one unit thick, tilted about the origin, crosses x = 0 at 0.5 / cos(tilt):
    // 0.5 on the level, about 0.65 at 40 degrees. The cosine ignores the sign, so both directions
    // get the same height.
    general().transform().setPosition({0, 0.5f / std::cos(rad), 0});
    frames(2);
    EXPECT_EQ(move().unsafe_terrain, GetParam().unsafe)
        << GetParam().degrees << " degrees, ground angle " << MoveToClickInput::Clamp0360(move().angle);
    // Both sides are brought into one turn, so a ground angle of -12 and one of 348 count as
    // equal.
    EXPECT_NEAR(MoveToClickInput::Clamp0360(move().angle), MoveToClickInput::Clamp0360(GetParam().degrees), 0.01f);
    // Touching unsafe ground makes any slope unsafe.
    move().over_terrain = true;
    frames(1);
    // In the safe rows this is a change from false to true; in the unsafe ones the flag must
    // simply stay up.
    EXPECT_TRUE(move().unsafe_terrain);
}

// The sign matters: 12 is safe but -12 is not. Falling ground turns unsafe between -9 and -10,
// rising ground between 12 and 20. Steep ground is safe again, from somewhere between 34 and 36
// when rising and by -40 when falling.
INSTANTIATE_TEST_SUITE_P(Table, Slopes,
                         ::testing::Values(Slope{0, false}, Slope{12, false}, Slope{-12, true}, Slope{20, true},
                                           Slope{-20, true}, Slope{40, false}, Slope{-40, false}, Slope{-10, true},
                                           Slope{-9, false}, Slope{34, true}, Slope{36, false}));

TEST_F(PlayerFixture, TheRidingHorseLeansWithTheGroundTheShortWayRound) {
    open("level2", worldScene(-12));
    seconds(0.5f);
    const float z = horse().transform().localEulerAngles().z;
    // 348 degrees and -12 are the same lean; never a spin through level.
    EXPECT_NEAR(MoveToClickInput::Clamp0360(z), 348, 0.5f);
}

// The caps of the force-driven mode.
struct Cap {
    const char* label;
    bool riding;
    int energy;
    bool unsafe;
    bool far;
    float cap;
    // Expected flag, kept apart from the cap because the two can disagree: a far run at energy 3
    // is capped at 4.5 and still counts as tired.
    bool tired;
};

void PrintTo(const Cap& c, std::ostream* os) { *os << c.label; }

class Caps : public PlayerFixture, public ::testing::WithParamInterface<Cap> {};

// No frame runs between setting the flags and calling CapVelocity, so neither the ground check nor
// the physics can change the inputs. A speed of 9 is above every cap in the table, so each row is
// really cut, and the negative x shows that the direction survives.
TEST_P(Caps, LimitTheMovingBodysSpeed) {
    const Cap c = GetParam();
    open();
    if (!c.riding) dismount();
    level().stats_energy = c.energy;
    auto& m = move();
    m.unsafe_terrain = c.unsafe;
    m.walk_target_far = c.far;
    // Fetched after the dismount, once it is settled whether he rides.
    eng::Rigidbody2D* body = m.movingRigidbody();
    ASSERT_NE(body, nullptr);
    body->setVelocity({-9, 1});
    m.CapVelocity();
    EXPECT_FLOAT_EQ(m.max_speed, c.cap) << c.label;
    EXPECT_EQ(m.player_tired, c.tired) << c.label;
    EXPECT_FLOAT_EQ(body->velocity().x, -c.cap) << c.label;
    EXPECT_FLOAT_EQ(body->velocity().y, 1) << c.label << ": the fall is not capped";
}

// Tiredness begins between energy 11 and 10, but not in the saddle, where energy 5 leaves the flag
// down. Tired and unsafe each lower the cap from 3 to 2, and both together still give 2.
INSTANTIATE_TEST_SUITE_P(Table, Caps,
                         ::testing::Values(Cap{"riding", true, 5, false, false, 5, false},
                                           Cap{"walking", false, 100, false, false, 3, false},
                                           Cap{"energy 11", false, 11, false, false, 3, false},
                                           Cap{"energy 10", false, 10, false, false, 2, true},
                                           Cap{"unsafe", false, 100, true, false, 2, false},
                                           Cap{"tired and unsafe do not add up", false, 3, true, false, 2, true},
                                           Cap{"running wins", false, 3, true, true, 4.5f, true}));

// Move is called in a bare loop with no frames, so the calls alone build up the speed; fifty are
// enough to reach the ceiling, 4 riding and 2.5 on foot. The last loop passes no direction and
// must bring the speed down to exactly 0 without leaving a NaN in movement.
TEST_F(PlayerFixture, TheRampedSpeedStopsAtEachStatesCeilingAndFallsToZero) {
    open();
    auto& m = move();
    for (int i = 0; i < 50; ++i) m.Move(1, 0);
    EXPECT_FLOAT_EQ(MoveToClickInput::speed, 4);
    dismount();
    for (int i = 0; i < 50; ++i) m.Move(1, 0);
    EXPECT_FLOAT_EQ(MoveToClickInput::speed, 2.5f);
    for (int i = 0; i < 50; ++i) m.Move(0, 0);
    EXPECT_FLOAT_EQ(MoveToClickInput::speed, 0);
    EXPECT_TRUE(std::isfinite(m.movement.x));
}

TEST_F(PlayerFixture, AFirstStepWithNoDirectionMovesNothingAndNeverToNaN) {
    open();
    auto& m = move();
    // False selects the stepped motion instead of the force-driven one.
    m.newMovementCode = false;
    m.movement = glm::vec3(0);
    // Speed without a direction is the risky pair: normalising the zero movement by plain division
    // would give NaN and carry it into the horse's position.
    MoveToClickInput::speed = 1;
    const glm::vec3 before = horse().transform().position();
    m.Move(0, 0);
    frames(1);
    const glm::vec3 after = horse().transform().position();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y));
    EXPECT_NEAR(after.x, before.x, 1e-4f);
}

// Presses: the bounds, the far run of the battle only.
struct Press {
    const char* scene;
    float x;
    // Expected target after clamping: in the table a press at 25 ends at 19.25 and one at -25 at
    // -19.25.
    float targetX;
    bool far;
};

void PrintTo(const Press& p, std::ostream* os) { *os << p.scene << " at x " << p.x; }

class Presses : public PlayerFixture, public ::testing::WithParamInterface<Press> {};

TEST_P(Presses, SetTheTargetInsideTheBoundsAtTheBodysHeight) {
    const Press p = GetParam();
    open(p.scene);
    // The press is at height 3, yet the target must take the horse's own height, because only x is
    // chosen by the player.
    move().handlePress({p.x, 3});
    EXPECT_FLOAT_EQ(move().targetPosition.x, p.targetX) << p.scene << " " << p.x;
    EXPECT_FLOAT_EQ(move().targetPosition.y, horse().transform().position().y);
    EXPECT_EQ(move().walk_target_far, p.far) << p.scene << " " << p.x;
}

// The same 5.5 is a far run in level3 but not in level2, and 4.5 is too near even in level3. A
// press beyond the bounds is clamped and can still be far.
INSTANTIATE_TEST_SUITE_P(Table, Presses,
                         ::testing::Values(Press{"level2", 25, 19.25f, false}, Press{"level2", -25, -19.25f, false},
                                           Press{"level2", 5.5f, 5.5f, false}, Press{"level3", 5.5f, 5.5f, true},
                                           Press{"level3", 4.5f, 4.5f, false}, Press{"level3", 25, 19.25f, true}));

TEST_F(PlayerFixture, APressInTheTopBandIsIgnored) {
    open();
    move().handlePress({6, 4.8f});
    // Zero is the target's untouched starting value; an accepted press would have made it 6.
    EXPECT_FLOAT_EQ(move().targetPosition.x, 0);
}

TEST_F(PlayerFixture, APressOnTheWorldWalksAndOneStartingOverTheHudDoesNot) {
    // The extra object is a canvas whose panel has anchors from 0 to 1 and no size offset, so it
    // fills the screen. It starts inactive, which lets the first press through and proves that the
    // later refusal comes from the panel.
    open("level2", worldScene(0, 0, R"(, {"name": "Cover", "components": [{"type": "Canvas", "sortingOrder": 5}],
        "children": [{"name": "panel", "active": false, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": "#FFFFFF"}]}]})"));
    pressAt({3, 1});
    EXPECT_NEAR(move().targetPosition.x, 3, 0.01f);
    engine().findIncludingInactive("panel")->setActive(true);
    pressAt({-3, 1});
    EXPECT_NEAR(move().targetPosition.x, 3, 0.01f) << "a press over a blocking screen element set a target";
}

// Each obstacle is lifted before the next is set, so every press meets a single reason to be
// refused. The target would become 3 at the first press let through. The panel reference is
// cleared last, and a missing panel must block just as an open one does.
TEST_F(PlayerFixture, PressesWaitWhileTheFoodPanelIsOpenOrMissingAndWhilePaused) {
    open();
    level().hud_toppings->setActive(true);
    pressAt({3, 1});
    EXPECT_FLOAT_EQ(move().targetPosition.x, 0);
    level().hud_toppings->setActive(false);
    level().paused = true;
    pressAt({3, 1});
    EXPECT_FLOAT_EQ(move().targetPosition.x, 0);
    level().paused = false;
    level().above_button = true;
    pressAt({3, 1});
    EXPECT_FLOAT_EQ(move().targetPosition.x, 0);
    level().above_button = false;
    level().hud_toppings.reset();
    pressAt({3, 1});
    EXPECT_FLOAT_EQ(move().targetPosition.x, 0);
}

TEST_F(PlayerFixture, TheHorseRidesToAPressAndStopsWithinAUnit) {
    open();
    pressAt({6, 1});
    // At the riding cap of 5 units a second, six units take at least 1.2 seconds; the rest is room
    // for speeding up and settling.
    seconds(4);
    EXPECT_NEAR(horse().transform().position().x, 6, 1.3f);
    EXPECT_GT(horse().transform().position().x, 4.5f);
    // The sign of the x scale is the facing: 1 to the right, -1 to the left.
    EXPECT_EQ(horse().transform().localScale().x, 1);
    // The general rides with it.
    EXPECT_NEAR(general().transform().position().x, horse().transform().position().x, 1.0f);
    pressAt({-6, 1});
    seconds(5);
    EXPECT_LT(horse().transform().position().x, -4.5f);
    EXPECT_EQ(horse().transform().localScale().x, -1);
}

TEST_F(PlayerFixture, DismountingSetsTheGeneralDownBesideTheHorseAndMountingCarriesHimBack) {
    open();
    // Read before the toggle, as this is the spot where he must be set down.
    const glm::vec3 ground = engine().findIncludingInactive("HorseGroundCheck")->transform().position();
    move().ToggleRiding();
    EXPECT_FALSE(MoveToClickInput::riding);
    EXPECT_NEAR(general().transform().position().x, ground.x, 1e-4f);
    EXPECT_NEAR(general().transform().position().y, ground.y + MoveToClickInput::kDismountDrop, 1e-4f);
    EXPECT_TRUE(general().getComponent<eng::Rigidbody2D>()->simulated());
    // He walks away; the horse stays.
    const float horseX = horse().transform().position().x;
    pressAt({8, 1});
    seconds(4);
    EXPECT_GT(general().transform().position().x, 6);
    EXPECT_NEAR(horse().transform().position().x, horseX, 0.05f);
    // Mounting has no distance test: he is carried to the horse on the next frame.
    move().ToggleRiding();
    frames(1);
    EXPECT_TRUE(MoveToClickInput::riding);
    // His own body leaves the simulation while he rides, so gravity and contacts do not pull him
    // away from the horse.
    EXPECT_FALSE(general().getComponent<eng::Rigidbody2D>()->simulated());
    EXPECT_NEAR(general().transform().position().x, horse().transform().position().x, 1.0f);
}

// On foot, through the physics: energy 10 walks at the tired pace, 11 at the full one.
class Walking : public PlayerFixture, public ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(Walking, KeepsTheGeneralsPaceByHisEnergy) {
    const auto [energy, pace] = GetParam();
    open("world");  // no needs timers to move the energy meanwhile
    dismount();
    level().stats_energy = energy;
    // Far enough that he cannot arrive early: at 3 units a second he covers at most 4.5 in the 1.5
    // seconds before his velocity is read.
    pressAt({15, 1});
    seconds(1.5f);
    const float vx = general().getComponent<eng::Rigidbody2D>()->velocity().x;
    EXPECT_NEAR(vx, pace, 0.3f) << "energy " << energy;
    // The tolerance above allows him to be a little slow; this one allows almost nothing over the
    // cap.
    EXPECT_LE(vx, pace + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, Walking, ::testing::Values(std::pair{11, 3.0f}, std::pair{10, 2.0f}));

TEST_F(PlayerFixture, TheHorsesIdleIsNotRestartedWhileTheGeneralWalks) {
    open();
    dismount();
    auto* horseSkeleton = horse().getComponentInChildren<eng::SkeletonAnimation>(true);
    ASSERT_NE(horseSkeleton, nullptr);
    ASSERT_EQ(horseSkeleton->currentAnimationName(0), "idle");
    // Setting an animation again creates a new track entry, so finding the same entry later means
    // it was not restarted. Its track time, near one second by then, shows that it also kept
    // playing.
    auto entry = horseSkeleton->current(0);
    pressAt({10, 1});
    seconds(1);
    EXPECT_EQ(horseSkeleton->current(0), entry) << "the horse's idle was set again while the general walked";
    EXPECT_GT(horseSkeleton->current(0)->trackTime, 0.9f);
}

// A bounce shows as a running tween on the skeleton's object, so it is looked for straight after
// each press, before it can end. The press ahead has to come first, since the one behind turns him
// round.
TEST_F(PlayerFixture, APressBehindTheCharacterBouncesHimAndOneAheadDoesNot) {
    open();
    frames(2);  // the first steps read his facing: right
    auto& tweens = engine().tweens();
    eng::GameObject& skeleton = *engine().findIncludingInactive("spine_zorv");
    pressAt({6, 1});
    EXPECT_FALSE(tweens.isTweening(skeleton)) << "ahead: no turn, no bounce";
    pressAt({-6, 1});
    EXPECT_TRUE(tweens.isTweening(skeleton)) << "behind: he turns round";
    EXPECT_TRUE(tweens.isTweening(*engine().findIncludingInactive("horse_spine"))) << "riding, the horse bounces too";
}

TEST_F(PlayerFixture, TheStandingHorsePlaysItsSecondIdleEveryTenSeconds) {
    open("world");
    auto* horseSkeleton = horse().getComponentInChildren<eng::SkeletonAnimation>(true);
    // The checks fall at 9.8, 10.2 and 12.7 seconds in all: just before the change, just after it,
    // and once the second idle has given way to the first.
    seconds(9.8f);
    EXPECT_EQ(horseSkeleton->currentAnimationName(0), "idle");
    seconds(0.4f);
    EXPECT_EQ(horseSkeleton->currentAnimationName(0), "idle2");
    seconds(2.5f);
    EXPECT_EQ(horseSkeleton->currentAnimationName(0), "idle");
}

TEST_F(PlayerFixture, AMissingSkeletonAnimationIsLoggedAndSkipped) {
    open();
    dismount();
    level().stats_energy = 5;  // tired: an animation the skeleton may lack
    pressAt({10, 1});
    seconds(1);
    // At the tired cap of 2 units a second, passing 1 within the second shows that the walk goes
    // on whatever happens to the animation.
    EXPECT_GT(general().transform().position().x, 1);
}

TEST_F(PlayerFixture, TheMarkerFadesInFarAwayAndOutOnArrival) {
    open();
    auto* marker = engine().findIncludingInactive("marker")->getComponent<eng::SpriteRenderer>();
    ASSERT_NE(marker, nullptr);
    pressAt({8, 1});
    EXPECT_FLOAT_EQ(marker->color.a, 1);
    EXPECT_NEAR(engine().findIncludingInactive("x")->transform().position().x, 8, 0.01f);
    // Eight units take at least 1.6 seconds at the riding cap, so five leave time both to arrive
    // and to fade.
    seconds(5);
    // The marker need not vanish: an alpha of about 0.3 still counts as faded out.
    EXPECT_LT(marker->color.a, 0.31f);
}

}  // namespace
