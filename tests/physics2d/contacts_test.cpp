// Contact and trigger events: what they carry, who gets them, and changes
// made from inside them.
#include "tests/physics2d/physics2d_fixture.h"

#include <cmath>

namespace phys2d_test {
namespace {

// Drops, launches and removes bodies, then reads what EventRecorder components counted during the
// steps. Recorders are placed on one or both objects of a pair, so a test can compare the two
// views of the same contact. Several tests change the world between steps, or from inside a
// handler through onEnter, and check that contacts are dropped, made again or reported as
// expected. Counts are compared exactly, so a bounce or a repeated event would fail a test just as
// a lost one would.
TEST_F(Physics2DTest, TriggerFiresEnterAndExitOnceOnBothSides) {
    auto* zone = make("Zone");
    zone->transform().setPosition({0, 0, 0});
    auto* zc = zone->addComponent<eng::BoxCollider2D>();
    zc->setSize({4, 1});
    zc->setIsTrigger(true);
    auto* zoneRec = zone->addComponent<EventRecorder>();
    auto* b = ball("Ball", {0, 3}, 0.25f);
    auto* ballRec = b->addComponent<EventRecorder>();
    // The ball touches the zone between y = 0.75 and y = -0.75. With no ground below, two seconds
    // of fall carry it far past.
    steps(100);  // falls through the zone and on
    EXPECT_LT(pos(b).y, -3);
    for (auto* r : {zoneRec, ballRec}) {
        EXPECT_EQ(r->triggerEnters, 1);
        EXPECT_EQ(r->triggerExits, 1);
        EXPECT_EQ(r->enters, 0);  // a trigger is no collision
    }
    EXPECT_EQ(zoneRec->triggerOthers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballRec->triggerOthers, std::vector<std::string>{"Zone"});
}

TEST_F(Physics2DTest, DroppedBallHitsWithTheSpeedOfItsFall) {
    constexpr float kDrop = 5.0f;  // metres from the ball's bottom to the ground
    groundBox();
    auto* b = ball("Ball", {0, kDrop + 0.5f});
    auto* rec = b->addComponent<EventRecorder>();
    auto* groundRec = engine().find("Ground")->addComponent<EventRecorder>();
    steps(100);
    // These must hold before lastEnter is read, since it stays empty until an event arrives. A
    // count of exactly one also shows that the ball did not bounce into a second contact.
    ASSERT_EQ(rec->enters, 1);
    ASSERT_EQ(groundRec->enters, 1);
    const auto& c = rec->lastEnter;
    // Energy gives v = sqrt(2gh), here about 9.9 m/s. The margin below is about 0.29 m/s, one and
    // a half steps of gravity.
    const float expected = std::sqrt(2 * 9.81f * kDrop);
    // Stepped integration lands within one step's worth of speed.
    EXPECT_NEAR(glm::length(c.relativeVelocity), expected, 9.81f * kStep * 1.5f);
    EXPECT_GT(c.relativeVelocity.y, 0);  // the ground comes up at the ball
    // Each side receives the event from its own point of view: relative velocity and normal change
    // sign, and gameObject names the other party.
    EXPECT_NEAR(groundRec->lastEnter.relativeVelocity.y, -c.relativeVelocity.y, 1e-5);
    EXPECT_EQ(c.collider.get(), b->getComponent<eng::Collider2D>());
    EXPECT_EQ(c.rigidbody.get(), b->getComponent<eng::Rigidbody2D>());
    EXPECT_EQ(c.otherRigidbody.get(), nullptr);  // the ground is static of its own
    EXPECT_EQ(c.gameObject.get(), engine().find("Ground"));
    EXPECT_EQ(groundRec->lastEnter.gameObject.get(), b);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.contacts()[0].point.y, 0, 0.1f);
    EXPECT_NEAR(c.contacts()[0].normal.y, 1, 1e-4);  // pushes the ball up
    EXPECT_NEAR(groundRec->lastEnter.contacts()[0].normal.y, -1, 1e-4);
}

TEST_F(Physics2DTest, CollisionExitWhenBodiesPart) {
    groundBox();
    auto* b = box("Box", {0, 0.5f});
    auto* rec = b->addComponent<EventRecorder>();
    steps(10);
    EXPECT_EQ(rec->enters, 1);
    // Ten steps at 8 m/s against gravity lift the box about 1.4 m, so it is still in the air when
    // the exit is counted.
    b->getComponent<eng::Rigidbody2D>()->setVelocity({0, 8});
    steps(10);
    EXPECT_EQ(rec->exits, 1);
}

TEST_F(Physics2DTest, EventsReachTheBodyObjectOfAChildCollider) {
    groundBox();
    auto* cart = make("Cart");
    cart->transform().setPosition({0, 2, 0});
    cart->addComponent<eng::Rigidbody2D>();
    auto* cartRec = cart->addComponent<EventRecorder>();
    auto* wheel = make("Wheel", cart);
    // The cart has no collider of its own, so an event it receives can only come through the
    // wheel.
    wheel->addComponent<eng::CircleCollider2D>();
    auto* wheelRec = wheel->addComponent<EventRecorder>();
    steps(60);
    EXPECT_EQ(cartRec->enters, 1);
    EXPECT_EQ(wheelRec->enters, 1);
}

TEST_F(Physics2DTest, BodiesMadeAndDestroyedInsideHandlers) {
    groundBox();
    auto* bomb = ball("Bomb", {0, 3});
    auto* rec = bomb->addComponent<EventRecorder>();
    auto* victim = box("Victim", {3, 0.5f});
    eng::Handle<eng::GameObject> victimHandle(victim);
    int spawned = 0;
    rec->onEnter = [&](const eng::Collision2D&) {
        // At once from inside the delivery: the world is not stepping, but
        // the contact list of this very delivery is being walked.
        engine().destroyImmediate(victimHandle.get());
        // The bomb goes by the deferred destroy because its own recorder holds the function now
        // running. Destroying it at once would free the lambda and its captures in mid-call.
        engine().destroy(bomb);
        auto* shard = ball("Shard" + std::to_string(spawned++), {0, 4}, 0.2f);
        // The new recorder gets no onEnter, so the chain ends with this shard. The bomb lands
        // after about 0.7 s and the shard needs about 0.9 s more, which fits in the 2 s run.
        shard->addComponent<EventRecorder>();
    };
    steps(100);
    EXPECT_EQ(spawned, 1);
    EXPECT_FALSE(victimHandle);
    EXPECT_EQ(engine().find("Bomb"), nullptr);
    auto* shard = engine().find("Shard0");
    ASSERT_NE(shard, nullptr);
    EXPECT_NEAR(pos(shard).y, 0.2f, 0.02f);  // it fell and landed
    EXPECT_EQ(shard->getComponent<EventRecorder>()->enters, 1);
}

TEST_F(Physics2DTest, DestroyingOneSideOfATouchingPairIsSafe) {
    groundBox();
    auto* a = box("A", {0, 0.5f});
    auto* top = box("Top", {0, 1.5f});
    auto* topRec = top->addComponent<EventRecorder>();
    steps(30);
    EXPECT_EQ(topRec->enters, 1);
    engine().destroy(a);
    steps(60);
    EXPECT_NEAR(pos(top).y, 0.5f, 0.02f);  // fell onto the ground
    EXPECT_EQ(topRec->enters, 2);          // the ground
    EXPECT_EQ(topRec->exits, 0);           // the gone box sends nothing
    // By now the box has lain still long enough that it may be asleep, so taking the ground away
    // has to wake it as well.
    engine().destroyImmediate(engine().find("Ground"));
    steps(20);
    EXPECT_LT(pos(top).y, 0);
}

TEST_F(Physics2DTest, DeactivatedTriggerOccupantGivesTheZoneItsExit) {
    auto* zone = make("Zone");
    auto* zc = zone->addComponent<eng::BoxCollider2D>();
    zc->setSize({4, 4});
    zc->setIsTrigger(true);
    auto* zoneRec = zone->addComponent<EventRecorder>();
    auto* guest = box("Guest", {0, 0});
    guest->getComponent<eng::Rigidbody2D>()->setGravityScale(0);
    steps(2);
    EXPECT_EQ(zoneRec->triggerEnters, 1);
    // Unlike the survivor of a destroyed collision partner in the test above, the zone is told
    // when its guest is deactivated. Enters and exits therefore stay paired, and the return counts
    // as a second enter.
    guest->setActive(false);
    steps(2);
    EXPECT_EQ(zoneRec->triggerExits, 1);
    guest->setActive(true);
    steps(2);
    EXPECT_EQ(zoneRec->triggerEnters, 2);
}

TEST_F(Physics2DTest, IgnoredPairsAndLayerMatrixLetBodiesThrough) {
    auto* ground = groundBox();
    auto* ignored = box("Ignored", {0, 2});
    auto* masked = box("Masked", {3, 2});
    masked->setLayer(9);
    auto* normal = box("Normal", {-3, 2});
    physics->ignoreCollision(ignored->getComponent<eng::Collider2D>(), ground->getComponent<eng::Collider2D>());
    // The pair is asked for in the opposite order from the call above: ignoring has no direction.
    // The layer check further down swaps its arguments in the same way.
    EXPECT_TRUE(physics->isIgnoringCollision(ground->getComponent<eng::Collider2D>(),
                                             ignored->getComponent<eng::Collider2D>()));
    physics->setLayerCollision(9, 0, false);
    EXPECT_FALSE(physics->layersCollide(0, 9));
    EXPECT_TRUE(physics->layersCollide(0, 8));
    steps(60);
    EXPECT_LT(pos(ignored).y, -2);
    EXPECT_LT(pos(masked).y, -2);
    EXPECT_NEAR(pos(normal).y, 0.5f, 0.02f);
    // Ignoring a touching pair drops its contact; lifting it brings it back.
    physics->ignoreCollision(normal->getComponent<eng::Collider2D>(), ground->getComponent<eng::Collider2D>());
    // Ten steps sink the box only about 0.2 m, so its centre is still above the surface and the
    // contact pushes it up again. A much longer fall could take it right through the ground.
    steps(10);
    EXPECT_LT(pos(normal).y, 0.45f);
    physics->ignoreCollision(normal->getComponent<eng::Collider2D>(), ground->getComponent<eng::Collider2D>(), false);
    steps(60);
    EXPECT_NEAR(pos(normal).y, 0.5f, 0.02f);  // pushed back out of the ground
    physics->ignoreCollision(nullptr, ground->getComponent<eng::Collider2D>());
    EXPECT_TRUE(log.contains("ignoreCollision"));
}

TEST_F(Physics2DTest, LayerChangedAtRunTimeIsHeeded) {
    groundBox();
    auto* b = box("Box", {0, 2});
    // The box is still on layer 0, so this changes nothing for it yet. The later setLayer has to
    // break a contact that already exists and move a box that may be asleep.
    physics->setLayerCollision(0, 5, false);
    steps(60);
    EXPECT_NEAR(pos(b).y, 0.5f, 0.02f);
    b->setLayer(5);
    steps(30);
    EXPECT_LT(pos(b).y, 0);
}

}  // namespace
}  // namespace phys2d_test
