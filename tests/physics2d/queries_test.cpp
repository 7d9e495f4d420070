// Rays, point and circle queries, and picking order.
#include "tests/physics2d/physics2d_fixture.h"

namespace phys2d_test {
namespace {

// Asks the world for hits by ray, point and circle against a fixed row of objects along the x
// axis: the trigger zone, then Near, then Far. The derived SetUp builds that row after the base
// has made the engine and the world. The tests here run no steps, so the queries themselves must
// take in objects that were just created, moved or given another layer.
class QueryTest : public Physics2DTest {
protected:
    void SetUp() override {
        Physics2DTest::SetUp();
        physics->setGravity({0, 0});
        near_ = box("Near", {3, 0});  // face at x = 2.5, layer 0
        far_ = box("Far", {6, 0});    // face at x = 5.5, layer 8
        far_->setLayer(8);
        auto* zone = make("Zone");  // a trigger in front of both
        zone->transform().setPosition({1, 0, 0});
        auto* zc = zone->addComponent<eng::BoxCollider2D>();
        zc->setSize({0.5f, 3});
        zc->setIsTrigger(true);
        zone_ = zone;
    }
    eng::GameObject *near_ = nullptr, *far_ = nullptr, *zone_ = nullptr;
};

TEST_F(QueryTest, RayFindsTheClosestHitWithinDistanceAndMask) {
    struct Case {
        float distance;
        std::uint32_t mask;
        bool triggers;
        const char* expected;  // nullptr: no hit
        float hitDistance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The zone spans x = 0.75 to 1.25. Masks have one bit per layer, so 1u << 8 lets the ray pass
    // Near and reach Far. Lengths of 2.4 and 5.0 end just short of the faces at 2.5 and 5.5, and
    // no object is on layer 3.
    const Case cases[] = {
        {inf, eng::kAllLayers2D, false, "Near", 2.5f},
        {inf, 1u << 8, false, "Far", 5.5f},
        {inf, eng::kAllLayers2D, true, "Zone", 0.75f},
        {2.4f, eng::kAllLayers2D, false, nullptr, 0},
        {5.0f, 1u << 8, false, nullptr, 0},
        {inf, 1u << 3, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        // The direction has length 2, yet distances are in world units: Near is reported at 2.5,
        // not 1.25.
        auto hit = physics->raycast({0, 0}, {2, 0}, c.distance, c.mask, c.triggers);  // direction need not be unit
        SCOPED_TRACE(c.expected ? c.expected : "none");
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4);
        EXPECT_NEAR(hit->point.x, c.hitDistance, 1e-4);
        EXPECT_NEAR(hit->normal.x, -1, 1e-4);
        if (std::isfinite(c.distance)) {
            EXPECT_NEAR(hit->fraction, c.hitDistance / c.distance, 1e-4);
        }
    }
    // By default a ray has no length limit and skips triggers, so it passes the zone.
    // overlapPoint, in the test further down, does report triggers unless told not to.
    auto hit = physics->raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, near_->getComponent<eng::Rigidbody2D>());
    // A zero direction gives no hit and leaves a log line.
    EXPECT_FALSE(physics->raycast({0, 0}, {0, 0}));
    EXPECT_TRUE(log.contains("has no length"));
}

TEST_F(QueryTest, RaySeesBodiesAddedOrMovedThisFrame) {
    auto* late = box("Late", {0, 5});  // no step has run since
    EXPECT_TRUE(physics->raycast({0, 0}, {0, 1}));
    late->transform().setPosition({0, -5, 0});
    auto hit = physics->raycast({0, 0}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Late");
}

TEST_F(QueryTest, OverlapPointAndCircle) {
    EXPECT_EQ(physics->overlapPoint({3, 0.4f}), near_->getComponent<eng::Collider2D>());
    EXPECT_EQ(physics->overlapPoint({1, 0}), zone_->getComponent<eng::Collider2D>());
    EXPECT_EQ(physics->overlapPoint({1, 0}, eng::kAllLayers2D, false), nullptr);
    EXPECT_EQ(physics->overlapPoint({6, 0}, 1u), nullptr);  // Far is on layer 8
    EXPECT_TRUE(near_->getComponent<eng::Collider2D>()->overlapPoint({2.6f, 0}));
    // The circle's centre is exactly 1 m from Near's right face at 3.5 and from Far's left face at
    // 5.5. A radius of 1.2 therefore touches both and 0.9 touches neither.
    auto all = physics->overlapCircle({4.5f, 0}, 1.2f);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(physics->overlapCircle({4.5f, 0}, 0.9f).size(), 0u);
}

TEST_F(QueryTest, PickPutsTheNearestToTheCameraFirst) {
    // All four share the same x and y, so only z and the order of creation can decide the result.
    auto stacked = [&](const char* name, float z) {
        auto* o = make(name);
        o->transform().setPosition({-5, 0, z});
        o->addComponent<eng::CircleCollider2D>();
        return o;
    };
    stacked("Back", 2);
    stacked("Front", -1);
    stacked("MiddleA", 0);
    stacked("MiddleB", 0);  // made later, drawn over MiddleA
    std::vector<std::string> names;
    // A smaller z is nearer to the camera, which gives -1, 0, 0, 2. The tie at 0 goes to the
    // object made later.
    for (auto* c : physics->pick({-5, 0})) names.push_back(c->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "MiddleB", "MiddleA", "Back"}));
    EXPECT_TRUE(physics->pick({-50, 0}).empty());
}

}  // namespace
}  // namespace phys2d_test
