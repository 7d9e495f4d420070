// Rays with layer masks and triggers, and what handlers may do to the world.
#include "tests/physics3d/physics3d_fixture.h"

#include "engine/core/engine.h"

#include <fstream>
#include <iterator>

namespace {

using eng::Ray;
using eng::TriggerQuery;

// Casts rays into a small row of colliders and lets event handlers change the world while it runs.
// The ray tests share one scene and one ray along +z, and ask for the nearest collider that the
// mask, trigger rule and length allow; they cast without running a step first. The handler tests
// hook into the recorder to create or destroy objects during event delivery, then step on and
// check which objects, events and world entries remain. The last test does the same end to end
// with a scene loaded from disk.
class Physics3DRays : public test::Physics3DFixture {
protected:
    // Along +z from the origin: a trigger at z 3, a box on layer 2 at z 5, a
    // sphere on layer 0 at z 9.
    void SetUp() override {
        Physics3DFixture::SetUp();
        trigger("Mist", {0, 0, 3}, glm::vec3(1));
        box("Near", {0, 0, 5}, glm::vec3(1), false)->setLayer(2);
        sphere("Far", {0, 0, 9}, 1.0f, false);
    }
    // The direction has length 1 and the start is the origin, so a hit's distance equals its z.
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
};

struct RayCase {
    const char* name;
    std::uint32_t mask;
    TriggerQuery triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    // Measured to the surface that faces the ray, not to the centre; unused when no hit is
    // expected.
    float distance;
};

class Physics3DRayTable : public Physics3DRays, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Physics3DRayTable, NearestAllowedColliderIsHit) {
    const RayCase& c = GetParam();
    auto hit = physics->raycast(ray, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(hit.has_value());
        // Leaves early because the checks below would read a hit that is not there.
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    // The surface normal points back towards the start of the ray.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
}

// Distances are centre minus half size or radius: 3 - 0.5 = 2.5 for the trigger, 5 - 0.5 = 4.5 for
// the box and 9 - 1 = 8 for the sphere. A length of 4 ends before the box, so the ray finds
// nothing. Masks are bit sets: 1 << 2 picks layer 2, and its complement picks all the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, Physics3DRayTable,
    ::testing::Values(
        RayCase{"TriggersSkippedByDefault", eng::kAllLayers, TriggerQuery::Ignore, eng::kRayInfinity, "Near", 4.5f},
        RayCase{"TriggersWhenAsked", eng::kAllLayers, TriggerQuery::Collide, eng::kRayInfinity, "Mist", 2.5f},
        RayCase{"MaskSkipsLayer2", ~(1u << 2), TriggerQuery::Ignore, eng::kRayInfinity, "Far", 8.0f},
        RayCase{"MaskOnlyLayer2", 1u << 2, TriggerQuery::Collide, eng::kRayInfinity, "Near", 4.5f},
        RayCase{"EmptyMask", 0u, TriggerQuery::Collide, eng::kRayInfinity, nullptr, 0},
        RayCase{"TooShort", eng::kAllLayers, TriggerQuery::Ignore, 4.0f, nullptr, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Physics3DRays, RaysSeeObjectsMovedSinceTheLastStep) {
    auto* near = engine().find("Near");
    near->transform().setPosition({5, 0, 5});  // no step in between
    // The trigger still lies on the ray, so this also shows that the default arguments pass
    // through triggers.
    auto hit = physics->raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Far");
    // Switched off before it is moved back into the ray's path, so only being inactive can explain
    // the miss.
    near->setActive(false);
    near->transform().setPosition({0, 0, 5});
    EXPECT_EQ(physics->raycast(ray)->gameObject->name(), "Far");  // inactive: out of the world
}

TEST_F(Physics3DRays, AHitNamesTheColliderOfACompoundThatWasHit) {
    auto* o = make("Totem");
    o->transform().setPosition({10, 0, 0});
    auto* low = o->addComponent<eng::BoxCollider>();
    low->setCenter({0, -1, 0});
    auto* high = o->addComponent<eng::SphereCollider>();
    high->setCenter({0, 1, 0});
    auto hitHigh = physics->raycast(Ray{{10, 1, -5}, {0, 0, 1}});
    auto hitLow = physics->raycast(Ray{{10, -1, -5}, {0, 0, 1}});
    ASSERT_TRUE(hitHigh && hitLow);
    // Both colliders sit on one object, so comparing objects could not tell the two hits apart.
    EXPECT_EQ(hitHigh->collider.get(), high);
    EXPECT_EQ(hitLow->collider.get(), low);
    // The ray starts at z = -5 and meets the sphere's surface at z = -0.5.
    EXPECT_NEAR(hitHigh->distance, 4.5f, 1e-3f);
}

TEST_F(Physics3DRays, ADegenerateRayHitsNothing) {
    // Two kinds of empty ray: one without a direction, one with a direction but no length.
    EXPECT_FALSE(physics->raycast(Ray{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_FALSE(physics->raycast(ray, 0.0f));
}

class Physics3DHandlers : public test::Physics3DFixture {};

TEST_F(Physics3DHandlers, HandlersMayCreateAndDestroyObjects) {
    ground();
    auto* a = box("A", {0, 1, 0});
    auto* rec = a->addComponent<test::PhysicsRecorder>();
    int spawned = 0;
    // Captures by reference, which holds because the steps run while these locals are still alive.
    rec->onHit = [&](const eng::Collision3D& c) {
        // Destroy what was hit (deferred), and drop a new body in.
        engine().destroy(c.gameObject.get());
        auto* n = box("Spawned" + std::to_string(spawned++), {0, 4, 0});
        n->addComponent<test::PhysicsRecorder>();
    };
    steps(100);
    // One hit only: the ground is gone before a second landing, and the new box starts above the
    // first and falls along with it, so they do not meet.
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(engine().find("Ground"), nullptr);
    // With the ground gone the first box and the new one fall together.
    EXPECT_LT(a->transform().position().y, -5.0f);
    auto* n = engine().find("Spawned0");
    ASSERT_NE(n, nullptr);
    EXPECT_LT(n->transform().position().y, 0.0f);
}

TEST_F(Physics3DHandlers, DestroyingAtOnceInsideAHandlerIsSafe) {
    auto* zone = trigger("Zone", {0, 0, 0}, {4, 1, 4});
    auto* inZone = zone->gameObject().addComponent<test::PhysicsRecorder>();
    sphere("Ball", {0, 2, 0})->addComponent<test::PhysicsRecorder>();
    sphere("Ball2", {0.5f, 2, 0});
    // Frees the entering object in the middle of event delivery, although the first ball also
    // carries a recorder that could be due its own event. The world must not touch the freed
    // partner afterwards.
    inZone->onEnter = [&](eng::Collider3D& other) { engine().destroyImmediate(&other.gameObject()); };
    steps(100);
    EXPECT_EQ(engine().find("Ball"), nullptr);
    EXPECT_EQ(engine().find("Ball2"), nullptr);
    EXPECT_EQ(inZone->entered.size(), 2u);
    EXPECT_TRUE(inZone->left.empty());  // a partner freed is no longer there to name
    // The one entry left is the zone itself.
    EXPECT_EQ(physics->worldObjectCount(), 1u);
}

TEST_F(Physics3DHandlers, DestroyingAnObjectMidContactLetsTheOtherGoOn) {
    auto* g = ground();
    auto* b = box("Crate", {0, 0.5f, 0});
    auto* zone = trigger("Zone", {0, 0.5f, 0}, glm::vec3(2));
    auto* inZone = zone->gameObject().addComponent<test::PhysicsRecorder>();
    steps(20);
    // The zone reaches down to -0.5 and so overlaps the ground as well; a count of one shows that
    // only the moving crate was reported.
    ASSERT_EQ(inZone->entered.size(), 1u);
    engine().destroy(g);
    steps(30);
    // In 0.6 s of free fall the crate drops about 1.8 m, which takes its top below the zone's
    // lower face at -0.5.
    EXPECT_LT(b->transform().position().y, -0.5f);
    EXPECT_EQ(inZone->left.size(), 1u);  // it fell out of the zone
    engine().destroy(b);
    engine().destroy(&zone->gameObject());
    // Destruction is deferred, so the count is read only after further steps.
    steps(2);
    EXPECT_EQ(physics->worldObjectCount(), 0u);
}

TEST_F(Physics3DHandlers, ABodyWithoutCollidersStillFalls) {
    auto* o = make("Ghost");
    auto* rb = o->addComponent<eng::Rigidbody>();
    steps(10);
    EXPECT_LT(o->transform().position().y, 0.0f);
    engine().destroy(rb);  // the body leaves; the object stays put
    // One step lets the removal take effect before the resting height is noted; from there on the
    // height must match exactly.
    steps(1);
    float y = o->transform().position().y;
    steps(5);
    EXPECT_EQ(o->transform().position().y, y);
}

TEST_F(Physics3DHandlers, TheSampleSceneLoadsAndItsTriggerLogs) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/scenes/samples/physics3d.json");
    ASSERT_TRUE(in.good());
    // The extra brackets around the first iterator keep the line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    loadScene(text, "physics3d");
    seconds(3);
    EXPECT_TRUE(log.contains("'Basket': 'Ball' entered"));
    EXPECT_TRUE(log.contains("'Crate' hit 'Floor'"));
}

}  // namespace
