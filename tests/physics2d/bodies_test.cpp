// Bodies: falling and resting, the transform sync both ways, kinematic
// moves, forces, activation, scale, scene fields and repeatable runs.
#include "tests/physics2d/physics2d_fixture.h"

#include "engine/physics2d/polygon_collider_2d.h"

#include <cstring>

namespace phys2d_test {

// Builds small 2D scenes, runs a counted number of fixed steps and compares the outcome with
// values worked out by hand. Data is checked in both directions: code moves a transform and the
// body must follow, or the simulation moves a body and the transform must show it. Most expected
// numbers come from free fall, from half extents resting on a ground whose top is y = 0, or from
// speed times time at 50 steps a second. EventRecorder, which the fixture header declares, is
// registered here with an empty bind.
ENG_REGISTER(EventRecorder)
void EventRecorder::bind(eng::Binder<EventRecorder>&) {}

namespace {

using eng::RigidbodyType2D;

// The name becomes the suffix of the generated test, so it must be unique in the list and hold
// only letters, digits or underscores. The two flags pick one ground and one shape, which gives
// four combinations.
struct RestCase {
    const char* name;
    bool edgeGround;
    bool circle;
};

class RestTest : public Physics2DTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, FallingBodyComesToRestOnTheGround) {
    const auto& p = GetParam();
    if (p.edgeGround)
        groundEdge(0);
    else
        groundBox({0, -0.5f});
    auto* o = p.circle ? ball("Body", {0, 4}, 0.5f) : box("Body", {0, 4});
    auto* rb = o->getComponent<eng::Rigidbody2D>();
    // The 3.5 m fall takes about 0.85 s, or some 42 steps. The rest of the 4 s lets the contact
    // settle and gives Box2D the quiet time it wants before it puts a body to sleep, which is
    // checked below.
    steps(200);
    EXPECT_NEAR(pos(o).y, 0.5f, 0.02f);  // resting on the surface (Box2D keeps a skin of a centimetre)
    EXPECT_NEAR(pos(o).x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(rb->velocity()), 1e-3f);
    EXPECT_TRUE(rb->isSleeping());
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
}

INSTANTIATE_TEST_SUITE_P(Grounds, RestTest,
                         ::testing::Values(RestCase{"BoxOnBox", false, false}, RestCase{"BallOnBox", false, true},
                                           RestCase{"BoxOnEdge", true, false}, RestCase{"BallOnEdge", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Physics2DTest, StackOfBoxesSettlesAndRotationIsWrittenBack) {
    groundBox();
    std::vector<eng::GameObject*> stack;
    // The boxes start with gaps of 0.05 m, so they drop onto one another instead of starting in
    // overlap. The top one goes from y = 4.7 to about 4.56.
    for (int i = 0; i < 5; ++i) stack.push_back(box("B" + std::to_string(i), {0, 0.5f + 1.05f * float(i)}));
    auto* tilted = box("Tilted", {5, 3});
    tilted->transform().setEulerAngles({0, 0, 30});
    steps(250);
    // Each contact keeps a skin of about 1.5 cm between the shapes.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(pos(stack[std::size_t(i)]).y, 0.5f + 1.015f * float(i), 0.02f) << i;
    // A box dropped on a corner ends flat: its z angle is a multiple of 90°.
    float z = tilted->transform().eulerAngles().z;
    // The shift by one degree lets an angle just below a multiple of 90 count as close to it: 89.9
    // becomes 90.9, then 0.9, then -0.1. A plain fmod would leave 89.9 and fail.
    EXPECT_NEAR(std::fmod(z + 1.0f, 90.0f) - 1.0f, 0.0f, 0.5f) << z;
    EXPECT_NEAR(pos(tilted).y, 0.5f, 0.02f);
}

TEST_F(Physics2DTest, TransformMovedByCodeTeleportsTheBodyAndKeepsItsDepth) {
    auto* o = box("Body", {0, 0});
    o->transform().setPosition({0, 0, 3});
    auto* rb = o->getComponent<eng::Rigidbody2D>();
    rb->setGravityScale(0);
    steps(1);
    o->transform().setPosition({5, 7, 3});
    o->transform().setEulerAngles({0, 0, 90});
    steps(1);
    EXPECT_FLOAT_EQ(rb->position().x, 5);
    EXPECT_FLOAT_EQ(rb->position().y, 7);
    EXPECT_NEAR(rb->rotation(), 90, 1e-3);
    EXPECT_FLOAT_EQ(o->transform().position().z, 3);  // the body owns x, y and the z turn only
}

TEST_F(Physics2DTest, ChildBodyUnderAMovedParentFollowsIt) {
    auto* parent = make("Parent");
    parent->transform().setPosition({10, 0, 0});
    auto* child = box("Child", {0, 0});
    // With false the local position stays as it was, so the child jumps from world x = 0 to x = 10
    // along with its new parent.
    child->setParent(parent, false);
    child->getComponent<eng::Rigidbody2D>()->setGravityScale(0);
    steps(2);
    EXPECT_NEAR(child->getComponent<eng::Rigidbody2D>()->position().x, 10, 1e-4);
    // Only the parent's transform is written here. The child's body has to notice that its world
    // position changed although its local one did not.
    parent->transform().setPosition({20, 1, 0});
    steps(1);
    EXPECT_NEAR(child->getComponent<eng::Rigidbody2D>()->position().x, 20, 1e-4);
    EXPECT_NEAR(child->transform().localPosition().x, 0, 1e-4);
}

TEST_F(Physics2DTest, KinematicMovePositionArrivesInOneStepAndPushesBodies) {
    groundBox();
    auto* pusher = box("Pusher", {-3, 0.5f}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* crate = box("Crate", {0, 0.5f});
    auto* rb = pusher->getComponent<eng::Rigidbody2D>();
    steps(30);  // the crate settles
    rb->movePosition({-2, 0.5f});
    rb->moveRotation(10);
    steps(1);
    EXPECT_EQ(rb->position(), glm::vec2(-2, 0.5f));
    EXPECT_NEAR(rb->rotation(), 10, 1e-4);
    EXPECT_EQ(rb->velocity(), glm::vec2(0));  // the move's velocity is given back
    EXPECT_EQ(pos(pusher), glm::vec2(-2, 0.5f));
    // The turn is undone first, so the pusher meets the crate with a flat face.
    rb->moveRotation(0);
    steps(1);
    // Sixty moves of 0.05 m take the pusher from x = -2 to 1. Its face starts 1 m short of the
    // crate, so contact comes after about 20 moves. At the end the face is at 1.5, which puts the
    // centre of the 1 m crate near 2.
    for (int i = 0; i < 60; ++i) {
        rb->movePosition(rb->position() + glm::vec2(0.05f, 0));
        steps(1);
    }
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-4);
    EXPECT_GT(pos(crate).x, 1.9f);  // shoved along in front of it
}

TEST_F(Physics2DTest, ForcesImpulsesAndMass) {
    physics->setGravity({0, 0});
    auto* light = box("Light", {0, 0});
    auto* heavy = box("Heavy", {0, 5});
    heavy->getComponent<eng::Rigidbody2D>()->setMass(4);
    steps(1);
    light->getComponent<eng::Rigidbody2D>()->addForce({2, 0}, eng::ForceMode2D::Impulse);
    // The same impulse of 2 on a mass of 4 gives 2 / 4 = 0.5 m/s. The velocities are read before
    // another step runs, so an impulse must take effect at once.
    heavy->getComponent<eng::Rigidbody2D>()->addForce({2, 0}, eng::ForceMode2D::Impulse);
    EXPECT_NEAR(light->getComponent<eng::Rigidbody2D>()->velocity().x, 2.0f, 1e-4);  // 1 kg by default
    EXPECT_NEAR(heavy->getComponent<eng::Rigidbody2D>()->velocity().x, 0.5f, 1e-4);
    auto* spinner = light->getComponent<eng::Rigidbody2D>();
    // Drag would slow the spin, and 90 degrees a second would then no longer add up to 90 degrees
    // after a second.
    spinner->setAngularDrag(0);
    spinner->setAngularVelocity(90);
    EXPECT_NEAR(spinner->angularVelocity(), 90, 1e-3);
    steps(50);  // one second
    EXPECT_NEAR(spinner->rotation(), 90, 0.5);
    // A force over one second gives the same change as the impulse.
    auto* pushed = box("Pushed", {0, -5});
    steps(1);
    auto* prb = pushed->getComponent<eng::Rigidbody2D>();
    // A plain force acts for one step only, so it is added again before each one: 50 steps of 0.02
    // s at 3 N on 1 kg add up to 3 m/s.
    for (int i = 0; i < 50; ++i) {
        prb->addForce({3, 0});
        steps(1);
    }
    EXPECT_NEAR(prb->velocity().x, 3.0f, 1e-3);
}

TEST_F(Physics2DTest, GravityScaleFixedRotationAndSimulated) {
    auto* floaty = box("Floaty", {0, 10});
    floaty->getComponent<eng::Rigidbody2D>()->setGravityScale(0);
    auto* asleep = box("Unsimulated", {5, 10});
    asleep->getComponent<eng::Rigidbody2D>()->setSimulated(false);
    steps(50);
    EXPECT_FLOAT_EQ(pos(floaty).y, 10);
    EXPECT_FLOAT_EQ(pos(asleep).y, 10);
    EXPECT_FALSE(physics->overlapPoint({5, 10}));  // not in the world at all
    asleep->getComponent<eng::Rigidbody2D>()->setSimulated(true);
    // Ten steps of fall from rest come to about 0.2 m, enough to pass the 9.9 mark.
    steps(10);
    EXPECT_LT(pos(asleep).y, 9.9f);

    auto* fixed = box("Fixed", {10, 0});
    auto* frb = fixed->getComponent<eng::Rigidbody2D>();
    frb->setFixedRotation(true);
    frb->setGravityScale(0);
    frb->addTorque(50, eng::ForceMode2D::Impulse);
    steps(10);
    EXPECT_FLOAT_EQ(frb->rotation(), 0);
}

TEST_F(Physics2DTest, DeactivatingAnObjectTakesItsBodyOutAndBack) {
    groundBox();
    auto* o = box("Body", {0, 0.5f});
    steps(20);
    o->setActive(false);
    // No step runs between setActive and these checks, so the shape must leave the world at once.
    // Coming back is checked only after a step.
    EXPECT_FALSE(o->getComponent<eng::BoxCollider2D>()->hasShape());
    EXPECT_FALSE(physics->overlapPoint({0, 0.5f}));
    // Had the body stayed in the world without its shape, these 20 steps would have dropped it
    // about 0.8 m, straight through the ground.
    steps(20);
    EXPECT_NEAR(pos(o).y, 0.5f, 0.02f);  // out of the world: it did not fall
    o->setActive(true);
    steps(1);
    EXPECT_TRUE(o->getComponent<eng::BoxCollider2D>()->hasShape());
    EXPECT_EQ(physics->overlapPoint({0, 0.5f}), o->getComponent<eng::BoxCollider2D>());
    steps(20);
    EXPECT_NEAR(pos(o).y, 0.5f, 0.02f);  // back on the ground, not through it
}

TEST_F(Physics2DTest, ColliderFollowsScaleAndChildPlacement) {
    groundBox();
    auto* o = box("Body", {0, 3});
    o->transform().setLocalScale({2, 2, 1});
    steps(150);
    EXPECT_NEAR(pos(o).y, 1.0f, 0.02f);  // a 2 m box now
    o->transform().setLocalScale({1, 1, 1});
    // The shrunken box hangs half a metre above the ground, so it must fall again rather than stay
    // where the larger shape held it.
    steps(150);
    EXPECT_NEAR(pos(o).y, 0.5f, 0.02f);

    // A collider on a child rides on the parent's body, where the child sits.
    auto* cart = make("Cart");
    cart->transform().setPosition({10, 3, 0});
    cart->addComponent<eng::Rigidbody2D>();
    auto* wheel = make("Wheel", cart);
    wheel->transform().setLocalPosition({0, -1, 0});
    wheel->addComponent<eng::CircleCollider2D>()->setRadius(0.5f);
    steps(150);
    EXPECT_EQ(wheel->getComponent<eng::CircleCollider2D>()->attachedRigidbody(),
              cart->getComponent<eng::Rigidbody2D>());
    EXPECT_NEAR(pos(cart).y, 1.5f, 0.02f);  // the wheel's bottom on the ground
    // The wheel's bottom is now 2 + 0.5 = 2.5 m below the cart, inside the ground while the cart
    // is still at 1.5. The contact has to lift the whole body by a metre.
    wheel->transform().setLocalPosition({0, -2, 0});
    steps(150);
    EXPECT_NEAR(pos(cart).y, 2.5f, 0.02f);
}

TEST_F(Physics2DTest, BodyTypeFromSceneByNameOrNumber) {
    loadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5,
                                       "mass": 2, "velocity": [1, 0]}]},
        {"name": "B", "components": [{"type": "Rigidbody2D", "bodyType": 2}]},
        {"name": "C", "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [2, 1],
                                       "isTrigger": true, "friction": 0.1, "bounciness": 0.5}]}
    ]})");
    auto* a = engine().find("A")->getComponent<eng::Rigidbody2D>();
    EXPECT_EQ(a->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(a->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(a->mass(), 2);
    EXPECT_EQ(engine().find("B")->getComponent<eng::Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
    auto* c = engine().find("C")->getComponent<eng::BoxCollider2D>();
    EXPECT_TRUE(c->isTrigger());
    EXPECT_EQ(c->size(), glm::vec2(2, 1));
    steps(50);
    EXPECT_NEAR(pos(engine().find("A")).x, 1.0f, 1e-4);  // kinematic: no gravity, keeps its velocity

    // An unknown type name fails the load as a whole, and the log line quotes the name so that the
    // author of a scene can find it.
    EXPECT_FALSE(engine().scenes().loadSceneFromText(
        R"({"objects": [{"name": "D", "components": [{"type": "Rigidbody2D", "bodyType": "Floaty"}]}]})", "bad.json",
        "bad"));
    EXPECT_TRUE(log.contains("Floaty"));
}

TEST_F(Physics2DTest, BodyTypeSwitchedAtRunTime) {
    auto* o = box("Body", {0, 10});
    auto* rb = o->getComponent<eng::Rigidbody2D>();
    steps(10);
    rb->setBodyType(RigidbodyType2D::Static);
    float y = pos(o).y;
    steps(20);
    EXPECT_FLOAT_EQ(pos(o).y, y);
    rb->setBodyType(RigidbodyType2D::Kinematic);
    rb->setVelocity({0, 1});
    steps(50);
    EXPECT_NEAR(pos(o).y, y + 1, 1e-3);  // one second at 1 m/s, no gravity
    rb->setBodyType(RigidbodyType2D::Dynamic);
    // The upward 1 m/s is cleared so that gravity alone decides the result. Kept, it would lift
    // the body 0.2 m in ten steps and nearly cancel the fall of about 0.22 m.
    rb->setVelocity({0, 0});
    steps(10);
    EXPECT_LT(pos(o).y, y + 1);
}

TEST_F(Physics2DTest, CollidersReseatWhenABodyIsAddedOrRemoved) {
    groundBox();
    auto* o = make("Crate");
    o->transform().setPosition({0, 3, 0});
    auto* c = o->addComponent<eng::BoxCollider2D>();
    steps(10);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(pos(o).y, 3);  // a static collider of its own
    auto* rb = o->addComponent<eng::Rigidbody2D>();
    steps(100);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_NEAR(pos(o).y, 0.5f, 0.02f);  // now it fell
    engine().destroy(rb);
    // The destroy is deferred, so one frame must pass before the transform is moved. From then on
    // the collider has to stand in the world without a body.
    steps(1);  // gone at the end of the frame
    o->transform().setPosition({0, 3, 0});
    steps(10);
    EXPECT_TRUE(c->hasShape());
    EXPECT_FLOAT_EQ(pos(o).y, 3);  // static again, where it was put
    EXPECT_EQ(physics->overlapPoint({0, 3}), c);
}

// Builds and runs the same pile in whichever engine it is given. It makes its objects through that
// engine, since the fixture's builders would put them all in the fixture's own. The result holds
// two vectors per body, position then angles, in creation order.
std::vector<glm::vec3> runPile(eng::Engine& engine) {
    eng::installPhysics2D(engine);
    engine.time().fixedDeltaTime = kStep;
    auto* g = engine.createObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<eng::BoxCollider2D>()->setSize({20, 1});
    std::vector<eng::GameObject*> bodies;
    for (int i = 0; i < 40; ++i) {
        auto* o = engine.createObject("B" + std::to_string(i));
        // Seven columns, with i / 7 an integer division that gives the row. Body 9 is in column 2
        // of row 1, so x = -0.8 and y = 2.1, turned by 117 degrees. The odd angles make the pile
        // tumble, which would magnify any difference between runs.
        o->transform().setPosition({float(i % 7) * 0.6f - 2, 1 + float(i / 7) * 1.1f, 0});
        o->transform().setEulerAngles({0, 0, float(i * 13)});
        o->addComponent<eng::Rigidbody2D>();
        if (i % 2)
            o->addComponent<eng::CircleCollider2D>()->setRadius(0.3f);
        else
            o->addComponent<eng::BoxCollider2D>()->setSize({0.5f, 0.5f});
        bodies.push_back(o);
    }
    engine.runFrames(300, kStep);
    std::vector<glm::vec3> out;
    for (auto* o : bodies) {
        out.push_back(o->transform().position());
        out.push_back(o->transform().eulerAngles());
    }
    return out;
}

TEST_F(Physics2DTest, TwoIdenticalRunsEndBitEqual) {
    auto first = runPile(engine());
    // The first engine is still alive here, so the two worlds must not share state that affects
    // the result.
    eng::Engine second(config());
    auto again = runPile(second);
    ASSERT_EQ(first.size(), again.size());
    // Compares bits rather than values, so even 0 and -0 would differ. The size check above must
    // come first, because the byte count is taken from the first vector and used on both.
    EXPECT_EQ(0, std::memcmp(first.data(), again.data(), first.size() * sizeof(glm::vec3)));
}

}  // namespace
}  // namespace phys2d_test
