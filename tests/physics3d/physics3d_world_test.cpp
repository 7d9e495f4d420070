// The 3D world: bodies falling to rest, collision and trigger events, the
// kinematic switch, axis freezing, force modes, refused shapes, determinism.
#include "tests/physics3d/physics3d_fixture.h"

#include "engine/core/engine.h"

#include <cstring>

namespace test {
// Runs the 3D world through falling, contact, trigger, freezing, force and rebuild scenarios and
// compares the outcome with simple mechanics. Most tests place objects with the fixture's
// builders, advance steps of 0.02 s and read transforms, velocities or the recorder's lists; the
// determinism test builds its own engines instead. The shared recorder is registered here with
// nothing bound, and its bind function may be defined only once among the sources linked together.
// Velocity checks right after a setter test immediate effects, while the others depend on the
// steps in between.
ENG_REGISTER(PhysicsRecorder)
void PhysicsRecorder::bind(eng::Binder<PhysicsRecorder>&) {}
}  // namespace test

namespace {

using eng::ForceMode;
using eng::Rigidbody;
namespace RC = eng::RigidbodyConstraints;

class Physics3DWorld : public test::Physics3DFixture {};

TEST_F(Physics3DWorld, FallingBodiesComeToRestOnAStaticBox) {
    ground();
    auto* b = box("Crate", {0, 3, 0});
    auto* s = sphere("Ball", {2, 5, 0});
    auto* rb = b->getComponent<Rigidbody>();
    steps(50);
    EXPECT_LT(b->transform().position().y, 3.0f);  // it fell
    steps(200);
    // Half the height of a unit box and the radius of the ball are both 0.5 above the ground's top
    // face at 0. The 0.03 leaves room for the solver's small gap or overlap.
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(s->transform().position().y, 0.5f, 0.03f);
    // A ball dropped straight down must not drift sideways.
    EXPECT_NEAR(s->transform().position().x, 2.0f, 0.01f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_NEAR(physics->gravity().y, -9.81f, 1e-6f);
}

TEST_F(Physics3DWorld, CollisionBeginsOnceWithContactsSeenFromEachSide) {
    auto* g = ground();
    auto* b = box("Crate", {0, 2, 0});
    auto* onBox = b->addComponent<test::PhysicsRecorder>();
    auto* onGround = g->addComponent<test::PhysicsRecorder>();
    steps(150);
    // The box lands early in these 3 s and then lies still, so a count of one shows that lasting
    // contact does not begin again. These assertions stop the test before the first entry is read
    // from an empty list.
    ASSERT_EQ(onBox->collisions.size(), 1u);
    ASSERT_EQ(onGround->collisions.size(), 1u);
    const auto& hit = onBox->collisions[0];
    EXPECT_EQ(hit.other, "Ground");
    EXPECT_EQ(hit.collider, g->getComponent<eng::BoxCollider>());
    EXPECT_EQ(hit.thisCollider, b->getComponent<eng::BoxCollider>());
    ASSERT_FALSE(hit.contacts.empty());
    for (auto& c : hit.contacts) {
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);  // from the ground toward the box
        EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    }
    // The velocity is the other object's minus one's own. After a fall of 1.5 m the box moves at
    // about -5.4, so 0 - (-5.4) is positive.
    EXPECT_GT(hit.relativeVelocity.y, 3.0f);  // seen from the box, the ground came up at it
    // The same contact seen from the other side: the normal is flipped to point from the box
    // toward the ground.
    EXPECT_NEAR(onGround->collisions[0].contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(onGround->collisions[0].other, "Crate");
}

TEST_F(Physics3DWorld, TriggersReportEnterAndExitOnceToBothSides) {
    auto* zone = trigger("Zone", {0, 0, 0}, {4, 1, 4});
    auto* inZone = zone->gameObject().addComponent<test::PhysicsRecorder>();
    auto* ball = sphere("Ball", {0, 3, 0});
    auto* onBall = ball->addComponent<test::PhysicsRecorder>();
    steps(150);  // falls through the volume: nothing pushes back
    EXPECT_LT(ball->transform().position().y, -5.0f);
    // Comparing the whole list checks the name and the count together; a repeated event would add
    // a second entry.
    EXPECT_EQ(inZone->entered, std::vector<std::string>{"Ball"});
    EXPECT_EQ(inZone->left, std::vector<std::string>{"Ball"});
    EXPECT_EQ(onBall->entered, std::vector<std::string>{"Zone"});
    EXPECT_EQ(onBall->left, std::vector<std::string>{"Zone"});
    EXPECT_TRUE(inZone->collisions.empty());
}

TEST_F(Physics3DWorld, ABodyAsleepInsideATriggerStaysInside) {
    ground();
    // The zone covers y from 0 to 1, so a crate resting at 0.5 stays well inside it.
    auto* zone = trigger("Zone", {0, 0.5f, 0}, {3, 1, 3});
    auto* inZone = zone->gameObject().addComponent<test::PhysicsRecorder>();
    auto* b = box("Crate", {0, 1, 0});
    steps(300);  // long enough for the body to fall asleep
    // Proves that the body really sleeps; without this the check on exits could pass without
    // meeting the case at all.
    EXPECT_TRUE(b->getComponent<Rigidbody>()->isSleeping());
    EXPECT_EQ(inZone->entered.size(), 1u);
    EXPECT_TRUE(inZone->left.empty());
}

TEST_F(Physics3DWorld, StaticCollidersInAStaticTriggerReportNothing) {
    auto* zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto* inZone = zone->gameObject().addComponent<test::PhysicsRecorder>();
    box("Rock", {0, 0, 0}, glm::vec3(1), /*body=*/false);
    steps(10);
    EXPECT_TRUE(inZone->entered.empty());
}

TEST_F(Physics3DWorld, DisablingAColliderEndsItsOverlap) {
    auto* zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto* inZone = zone->gameObject().addComponent<test::PhysicsRecorder>();
    auto* b = box("Crate", {0, 0, 0});
    // Without gravity the crate stays in the middle, so switching its collider is the only thing
    // that can end or restart the overlap.
    b->getComponent<Rigidbody>()->setUseGravity(false);
    steps(2);
    ASSERT_EQ(inZone->entered.size(), 1u);
    b->getComponent<eng::BoxCollider>()->setEnabled(false);
    steps(2);
    EXPECT_EQ(inZone->left, std::vector<std::string>{"Crate"});
    b->getComponent<eng::BoxCollider>()->setEnabled(true);
    steps(2);
    // The count is a running total: coming back counts as a second entry after the exit.
    EXPECT_EQ(inZone->entered.size(), 2u);
}

TEST_F(Physics3DWorld, SwitchingKinematicDropsTheInheritedVelocity) {
    auto* b = box("Crate", {0, 10, 0});
    auto* rb = b->getComponent<Rigidbody>();
    steps(25);
    ASSERT_LT(rb->velocity().y, -3.0f);
    rb->setIsKinematic(true);
    // Read before any step, so the velocity must be cleared by the switch itself.
    EXPECT_EQ(rb->velocity(), glm::vec3(0));
    const float heldAt = b->transform().position().y;
    steps(25);
    // Exact comparison: a held body must not move even by a rounding error.
    EXPECT_EQ(b->transform().position().y, heldAt);  // kinematic: gravity has no hold on it
    // Moved by its transform, a kinematic body gets the velocity of the move...
    b->transform().setPosition({1, heldAt, 0});
    steps(1);
    // Moving 1 m within one step of 0.02 s gives 50 m/s.
    EXPECT_NEAR(rb->velocity().x, 1.0f / 0.02f, 1e-2f);
    // ...which it must not keep when it turns dynamic again.
    rb->setIsKinematic(false);
    EXPECT_EQ(rb->velocity(), glm::vec3(0));
    steps(1);
    // Had the 50 m/s been kept, this single step would have carried the crate on to x = 2.
    EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-5f);
    EXPECT_LT(b->transform().position().y, heldAt);  // falls again
}

// One row: the axes to freeze as combined flags, the starting motion, and which parts must then
// stay still.
struct FreezeCase {
    const char* name;
    int constraints;
    glm::vec3 velocity, spin;
    glm::bvec3 positionHeld;
    bool rotationHeld;
};

class Physics3DFreeze : public test::Physics3DFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Physics3DFreeze, FrozenAxesDoNotMove) {
    const FreezeCase& c = GetParam();
    auto* b = box("Crate", {0, 0, 0});
    auto* rb = b->getComponent<Rigidbody>();
    // Constraints are set first, so the velocities and impulses that follow all act on a body that
    // is already frozen.
    rb->setConstraints(c.constraints);
    rb->setVelocity(c.velocity);
    rb->setAngularVelocity(c.spin);
    // The push along z and the torque about all three axes come on top of the row's own motion, so
    // a frozen axis is tested against impulses as well as starting velocity.
    rb->addForce({0, 0, 20}, ForceMode::Impulse);
    rb->addTorque({3, 3, 3}, ForceMode::Impulse);
    steps(20);
    glm::vec3 p = b->transform().position();
    // The crate starts at the origin, so its position is also how far it moved. Held axes must be
    // exactly 0, and free ones must have moved, y through gravity.
    for (int axis = 0; axis < 3; ++axis) {
        if (c.positionHeld[axis])
            EXPECT_EQ(p[axis], 0.0f) << "axis " << axis;
        else
            EXPECT_NE(p[axis], 0.0f) << "axis " << axis;
    }
    glm::quat q = b->transform().rotation();
    // w is the cosine of half the angle, and its sign is dropped because q and -q are the same
    // rotation. A value below 0.999 means a turn of more than about 5 degrees.
    if (c.rotationHeld)
        EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);
    else
        EXPECT_LT(std::abs(q.w), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, Physics3DFreeze,
    ::testing::Values(
        FreezeCase{"none", RC::None, {1, 0, 0}, {0, 2, 0}, {false, false, false}, false},
        FreezeCase{"xz", RC::FreezePositionX | RC::FreezePositionZ, {1, 0, 1}, {0, 0, 0}, {true, false, true}, false},
        FreezeCase{"y", RC::FreezePositionY, {1, 0, 0}, {0, 0, 0}, {false, true, false}, false},
        FreezeCase{"rotation", RC::FreezeRotation, {1, 0, 0}, {2, 2, 2}, {false, false, false}, true},
        FreezeCase{"all", RC::FreezeAll, {1, 1, 1}, {2, 2, 2}, {true, true, true}, true}),
    [](const auto& p) { return std::string(p.param.name); });

struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 amount;
    // The expected value takes the body's mass of 2 and the step of 0.02 s into account where the
    // mode uses them.
    float expectedVelocityX;  // after one step, mass 2
};

class Physics3DForce : public test::Physics3DFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Physics3DForce, ModesChangeVelocityByTheirRule) {
    const ForceCase& c = GetParam();
    auto* b = box("Crate", {0, 0, 0});
    auto* rb = b->getComponent<Rigidbody>();
    rb->setMass(2);
    rb->setUseGravity(false);
    rb->addForce(c.amount, c.mode);
    steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocityX, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    // A force that was kept would add its 1 m/s again and show 2 here.
    steps(1);  // forces last one step; velocities stay
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocityX, 1e-4f);
}

// By hand: force 100 / 2 * 0.02 = 1, acceleration 50 * 0.02 = 1 whatever the mass, impulse 2 / 2 =
// 1, and a velocity change of 2 is taken as it is. The amounts differ so that mixing up two modes
// shows in the result.
INSTANTIATE_TEST_SUITE_P(Modes, Physics3DForce,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, {100, 0, 0}, 100.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, {50, 0, 0}, 50 * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, {2, 0, 0}, 1.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {2, 0, 0}, 2.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Physics3DWorld, GravityCanBeTurnedOffPerBody) {
    auto* b = box("Balloon", {0, 0, 0});
    b->getComponent<Rigidbody>()->setUseGravity(false);
    // A second body with gravity on shows that the switch works per body and that the world's
    // gravity is still acting.
    auto* c = box("Crate", {3, 0, 0});
    steps(10);
    EXPECT_EQ(b->transform().position().y, 0.0f);
    EXPECT_LT(c->transform().position().y, 0.0f);
}

TEST_F(Physics3DWorld, DegenerateShapesAreRefusedWithALogLine) {
    box("Flat", {0, 0, 0}, {1, 0, 1}, false);
    sphere("Dot", {3, 0, 0}, 0.0f, false);
    auto* scaled = box("Squashed", {6, 0, 0}, glm::vec3(1), false);
    // The size is fine, but a z scale of 0 makes the scaled box flat, so the check has to use size
    // times scale.
    scaled->transform().setLocalScale({1, 1, 0});
    steps(1);
    EXPECT_TRUE(log.contains("BoxCollider on 'Flat' has a zero size"));
    EXPECT_TRUE(log.contains("SphereCollider on 'Dot' has a zero radius"));
    EXPECT_TRUE(log.contains("BoxCollider on 'Squashed' has a zero size"));
    EXPECT_EQ(physics->worldObjectCount(), 0u);
    // Fixing the size brings it in.
    scaled->transform().setLocalScale(glm::vec3(1));
    // The refused collider is tried again after the scale changes, with no call on the collider
    // itself.
    steps(1);
    EXPECT_EQ(physics->worldObjectCount(), 1u);
}

TEST_F(Physics3DWorld, ScaleAndSizeChangesRebuildTheShape) {
    ground();
    auto* b = box("Crate", {0, 2, 0});
    b->transform().setLocalScale(glm::vec3(2));
    steps(200);
    // Size 1 at scale 2 is 2 m high, so the centre rests at 1.
    EXPECT_NEAR(b->transform().position().y, 1.0f, 0.03f);
    // 0.5 times scale 2 is 1 m, and the crate has to drop to 0.5. A resting body must therefore
    // notice that its shape has shrunk.
    b->getComponent<eng::BoxCollider>()->setSize(glm::vec3(0.5f));  // now 1 m across
    steps(200);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
}

// Builds a whole world of its own from a seed, lets 30 bodies fall into a pile and returns the
// final pose of the root objects as flat floats. The engine is local, so nothing carries over from
// one run to the next.
std::vector<float> runPile(std::uint64_t seed) {
    eng::EngineConfig cfg;
    cfg.seed = seed;
    eng::Engine e(cfg);
    eng::installPhysics3D(e);
    auto* g = e.createObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<eng::BoxCollider>()->setSize({10, 1, 10});
    for (int i = 0; i < 30; ++i) {
        auto* o = e.createObject("b" + std::to_string(i));
        // Values inside braces are evaluated from left to right, so the random numbers are drawn
        // in a fixed order; as plain function arguments their order would be up to the compiler.
        // Heights run from 1 to 21.3.
        o->transform().setPosition({e.random().range(-1.0f, 1.0f), 1.0f + i * 0.7f, e.random().range(-1.0f, 1.0f)});
        o->transform().setEulerAngles({0, e.random().range(0.0f, 90.0f), 0});
        // Odd numbers become spheres and even ones boxes, so the pile mixes both kinds of contact.
        if (i % 2)
            o->addComponent<eng::SphereCollider>()->setRadius(0.4f);
        else
            o->addComponent<eng::BoxCollider>()->setSize(glm::vec3(0.8f));
        o->addComponent<eng::Rigidbody>();
    }
    e.runFrames(200, 0.02f);
    std::vector<float> out;
    for (auto* r : e.roots()) {
        glm::vec3 p = r->transform().position();
        glm::quat q = r->transform().rotation();
        // Seven floats per object: three for the position and four for the rotation. The order
        // follows the engine's root list, so that order must repeat between runs as well.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(Physics3DDeterminism, TwoIdenticalRunsEndBitEqual) {
    eng::Log::get().setQuiet(true);
    auto a = runPile(7), b = runPile(7);
    // Must come first, since the byte comparison reads as many bytes from b as a holds.
    ASSERT_EQ(a.size(), b.size());
    // Compares bits rather than values, so even 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // Another seed must give another result; otherwise the equality above would prove nothing.
    EXPECT_NE(runPile(8), a);  // the comparison can tell runs apart
}

}  // namespace
