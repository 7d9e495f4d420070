// Shapes: refusing what cannot be built, polygons cut into pieces, edges
// rebuilt at run time, colliders turned off and on.
#include "tests/physics2d/physics2d_fixture.h"

#include "engine/physics2d/polygon_collider_2d.h"

#include <cmath>

namespace phys2d_test {
namespace {

// Checks which 2D collider settings give a shape and how live shapes react to change. The table
// rows pair a setup function with the expected outcome, and one parameterised test adds the
// collider, runs a step and compares both the shape and the log. The later tests share the
// fixture's world and follow one pattern: let the scene settle, change a scale, point list,
// enabled state or trigger flag, then step again and read positions. Steps matter because most
// results are read only after the world has advanced; removal of a disabled shape is the exception
// and is checked straight away.
struct ShapeCase {
    const char* name;
    std::function<eng::Collider2D*(eng::GameObject*)> add;
    bool builds;
};

// Walks counter-clockwise from (r, 0) and does not repeat the first point at the end, so the
// outline is left open for the collider to close. With n = 20 neighbouring points are 18 degrees
// apart; n = 0 gives an empty list.
std::vector<glm::vec2> circlePoints(int n, float r) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * 3.14159265f * float(i) / float(n);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Hides the concrete collider class behind one function type, so boxes, circles, edges and
// polygons fit in the same table. C has to be named at the call because nothing lets the compiler
// deduce it; F comes from the lambda.
template <class C, class F>
std::function<eng::Collider2D*(eng::GameObject*)> with(F set) {
    // The setter is captured by value because the function is stored in the table and runs long
    // after this call has returned.
    return [set](eng::GameObject* o) {
        auto* c = o->addComponent<C>();
        set(*c);
        return static_cast<eng::Collider2D*>(c);
    };
}

class ShapeTest : public Physics2DTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, BuildsOrIsRefusedWithALogLine) {
    auto* o = make("Thing");
    auto* c = GetParam().add(o);
    // Shapes are judged after a step, once the collider's final settings are in place.
    steps(1);
    EXPECT_EQ(c->hasShape(), GetParam().builds);
    // Works in both directions: a refused shape must name its object in the log, and a built one
    // must not leave such a line.
    EXPECT_EQ(log.contains("on 'Thing' has no shape"), !GetParam().builds);
}

using eng::BoxCollider2D;
using eng::CircleCollider2D;
using eng::EdgeCollider2D;
using eng::PolygonCollider2D;

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"ZeroBox", with<BoxCollider2D>([](auto& c) {
                                    c.setSize({0, 1});
                                }),
                                false},
                      ShapeCase{"TinyBox", with<BoxCollider2D>([](auto& c) {
                                    // The sides are small but not zero, so a plain comparison with
                                    // zero would wrongly let this box through.
                                    c.setSize({1e-4f, 1e-4f});
                                }),
                                false},
                      ShapeCase{"ZeroCircle", with<CircleCollider2D>([](auto& c) { c.setRadius(0); }), false},
                      ShapeCase{"NegativeCircle", with<CircleCollider2D>([](auto& c) { c.setRadius(-1); }), false},
                      ShapeCase{"TwoPointPolygon", with<PolygonCollider2D>([](auto& c) {
                                    c.setPoints({{0, 0}, {1, 0}});
                                }),
                                false},
                      ShapeCase{"CollinearPolygon", with<PolygonCollider2D>([](auto& c) {
                                    // Four different points, all on the line y = x, so the count
                                    // is fine but the area is zero.
                                    c.setPoints({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
                                }),
                                false},
                      ShapeCase{"RepeatedPointPolygon", with<PolygonCollider2D>([](auto& c) {
                                    c.setPoints({{1, 1}, {1, 1}, {1, 1}});
                                }),
                                false},
                      ShapeCase{"CrossedPolygon", with<PolygonCollider2D>([](auto& c) {
                                    // The side from (0, 0) to (1, 1) crosses the one from (1, 0)
                                    // to (0, 1) at (0.5, 0.5). The two halves wind in opposite
                                    // directions, so their signed areas also cancel out.
                                    c.setPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
                                }),
                                false},
                      ShapeCase{"OnePointEdge", with<EdgeCollider2D>([](auto& c) {
                                    c.setPoints({{0, 0}});
                                }),
                                false},
                      ShapeCase{"ZeroLengthEdge", with<EdgeCollider2D>([](auto& c) {
                                    // Enough points for an edge, yet its only segment has no
                                    // length.
                                    c.setPoints({{1, 1}, {1, 1}});
                                }),
                                false},
                      ShapeCase{"Triangle", with<PolygonCollider2D>([](auto& c) {
                                    c.setPoints({{0, 0}, {1, 0}, {0, 1}});
                                }),
                                true},
                      ShapeCase{"TwentyPointCircle",
                                with<PolygonCollider2D>([](auto& c) { c.setPoints(circlePoints(20, 1)); }), true},
                      ShapeCase{"ClockwiseLShape", with<PolygonCollider2D>([](auto& c) {
                                    // Listed clockwise and with an inward corner at (1, 1), so it
                                    // builds only if winding is handled and the outline need not
                                    // be convex.
                                    c.setPoints({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
                                }),
                                true},
                      ShapeCase{"EdgeWithADoubledPoint", with<EdgeCollider2D>([](auto& c) {
                                    // The doubled point makes one empty segment between two good
                                    // ones; that must not cost the whole edge its shape.
                                    c.setPoints({{0, 0}, {1, 0}, {1, 0}, {2, 1}});
                                }),
                                true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Physics2DTest, ZeroScaleIsRefusedAndRestoringItBuilds) {
    auto* o = make("Flat");
    o->transform().setLocalScale({0, 1, 1});
    auto* c = o->addComponent<eng::BoxCollider2D>();
    steps(1);
    EXPECT_FALSE(c->hasShape());
    EXPECT_TRUE(log.contains("has no shape"));
    // Only the scale changes here. The collider is not touched, so the next step has to notice the
    // new scale by itself.
    o->transform().setLocalScale({1, 1, 1});
    steps(1);
    EXPECT_TRUE(c->hasShape());
}

TEST_F(Physics2DTest, ConcaveAndLargePolygonsCollideAsDrawn) {
    // A U-shaped cup: a ball dropped in the middle rests on its floor, not on its rim.
    auto* cup = make("Cup");
    // The walls stand between 1.5 and 2 on both sides, and the floor's top is at y = 0.5.
    cup->addComponent<eng::PolygonCollider2D>()->setPoints(
        {{-2, 0}, {2, 0}, {2, 3}, {1.5f, 3}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 3}, {-2, 3}});
    auto* b = ball("Ball", {0, 5}, 0.4f);
    steps(150);
    // Floor 0.5 plus radius 0.4 gives 0.9. If the hollow were filled in, the ball would stop near
    // 3.4, level with the rim plus its radius.
    EXPECT_NEAR(pos(b).y, 0.9f, 0.02f);
    auto* wheel = make("Wheel");
    wheel->transform().setPosition({10, 0, 0});
    auto* wc = wheel->addComponent<eng::PolygonCollider2D>();
    wc->setPoints(circlePoints(24, 1));
    // No step runs between building the wheel and casting the rays, so the query has to see the
    // new collider. With 24 points, corners fall at exactly 0 and 90 degrees, so these rays meet
    // the full radius: x = 10 + 1 and y = 1.
    auto top = physics->raycast({10, 5}, {0, -1});
    auto side = physics->raycast({15, 0}, {-1, 0});
    ASSERT_TRUE(top && side);
    EXPECT_EQ(top->collider, wc);
    EXPECT_NEAR(top->point.y, 1, 1e-4);
    EXPECT_NEAR(side->point.x, 11, 1e-4);
}

TEST_F(Physics2DTest, EdgePointsSetAtRunTimeMoveTheGround) {
    auto* g = groundEdge(0);
    auto* b = ball("Ball", {0, 2});
    steps(100);
    EXPECT_NEAR(pos(b).y, 0.5f, 0.02f);
    // The ground drops by 2 under a resting ball, which must wake and settle at -2 + 0.5 = -1.5.
    g->getComponent<eng::EdgeCollider2D>()->setPoints({{-20, -2}, {20, -2}});
    steps(100);
    EXPECT_NEAR(pos(b).y, -1.5f, 0.02f);
    // A slope now: the ball rolls down towards the low end.
    g->getComponent<eng::EdgeCollider2D>()->setPoints({{-20, 0}, {20, -4}});
    steps(100);
    // The slope falls 4 units over 40 and still passes through (0, -2), right under the ball, so
    // the ball starts in contact and moves only by rolling.
    EXPECT_GT(pos(b).x, 1);
}

TEST_F(Physics2DTest, DisablingAColliderRemovesItsShapeAtOnce) {
    groundBox();
    auto* b = box("Box", {0, 0.5f});
    steps(20);
    auto* ground = engine().find("Ground")->getComponent<eng::BoxCollider2D>();
    ground->setEnabled(false);
    // Checked with no step in between, unlike the return of the shape below, which is given one
    // step.
    EXPECT_FALSE(ground->hasShape());
    steps(20);
    EXPECT_LT(pos(b).y, 0);
    ground->setEnabled(true);
    steps(1);
    EXPECT_TRUE(ground->hasShape());
}

TEST_F(Physics2DTest, TriggerFlagChangedAtRunTime) {
    auto* g = groundBox();
    auto* b = box("Box", {0, 0.5f});
    steps(20);
    // The box is already resting when the flag flips, so the existing contact has to let go too,
    // not just new ones.
    g->getComponent<eng::Collider2D>()->setIsTrigger(true);
    steps(20);
    EXPECT_LT(pos(b).y, 0);  // falls through what became a trigger
}

}  // namespace
}  // namespace phys2d_test
