// Hinge joints: a pendulum that keeps its length, limits, motors, turning
// the joint off and on, and a connected body that goes away.
#include "tests/physics2d/physics2d_fixture.h"

#include "engine/physics2d/hinge_joint_2d.h"

namespace phys2d_test {
namespace {

class HingeTest : public Physics2DTest {
protected:
    // A bob 2 m to the right of a pivot at the origin, pinned to the world.
    eng::HingeJoint2D* pendulum() {
        bob = ball("Bob", {2, 0}, 0.2f);
        auto* hinge = bob->addComponent<eng::HingeJoint2D>();
        hinge->setAnchor({-2, 0});
        return hinge;
    }
    eng::GameObject* bob = nullptr;
};

TEST_F(HingeTest, PendulumSwingsAndKeepsItsLength) {
    auto* hinge = pendulum();
    float minX = 10, minY = 10;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        EXPECT_NEAR(glm::length(pos(bob)), 2.0f, 0.01f) << "step " << i;
        minX = std::min(minX, pos(bob).x);
        minY = std::min(minY, pos(bob).y);
    }
    EXPECT_TRUE(hinge->isJoined());
    EXPECT_LT(minX, -1.9f);  // swung through to the other side
    EXPECT_NEAR(minY, -2.0f, 0.02f);
    EXPECT_NEAR(glm::length(hinge->worldAnchor()), 0.0f, 0.01f);
}

TEST_F(HingeTest, DisablingLetsTheBodyFallAndEnablingPinsItWhereItIs) {
    auto* hinge = pendulum();
    steps(10);
    hinge->setEnabled(false);
    EXPECT_FALSE(hinge->isJoined());
    glm::vec2 before = pos(bob);
    steps(50);
    EXPECT_LT(pos(bob).y, before.y - 3);
    hinge->setEnabled(true);
    steps(1);
    ASSERT_TRUE(hinge->isJoined());
    glm::vec2 pin = hinge->worldAnchor();
    steps(50);
    EXPECT_NEAR(glm::distance(pos(bob), pin), 2.0f, 0.02f);  // hangs from where it was pinned again
}

TEST_F(HingeTest, LimitsHoldTheSwing) {
    // A bar rather than a small bob: Box2D's angular limit is weak against a
    // point mass on a long arm.
    auto* bar = box("Bar", {2, 0}, {4, 0.2f});
    auto* hinge = bar->addComponent<eng::HingeJoint2D>();
    hinge->setAnchor({-2, 0});
    hinge->setUseLimits(true);
    hinge->setLimits({-30, 0});
    float lowest = 0;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        lowest = std::min(lowest, hinge->jointAngle());
    }
    EXPECT_GT(lowest, -32.0f);
    EXPECT_NEAR(bar->getComponent<eng::Rigidbody2D>()->rotation(), -30, 0.5f);  // resting on the limit
}

TEST_F(HingeTest, MotorTurnsAWheelAboutAConnectedBody) {
    physics->setGravity({0, 0});
    auto* frame = box("Frame", {0, 0}, {1, 1}, eng::RigidbodyType2D::Static);
    auto* wheel = ball("Wheel", {0, 0});
    auto* hinge = wheel->addComponent<eng::HingeJoint2D>();
    hinge->setConnectedBody(frame->getComponent<eng::Rigidbody2D>());
    hinge->setUseMotor(true);
    hinge->setMotorSpeed(90);
    steps(50);
    EXPECT_NEAR(wheel->getComponent<eng::Rigidbody2D>()->angularVelocity(), 90, 0.5);
    EXPECT_NEAR(glm::length(pos(wheel)), 0, 1e-3);
}

TEST_F(HingeTest, DestroyedConnectedBodyDropsTheJointWithALogLine) {
    auto* anchor = box("Anchor", {0, 0}, {0.2f, 0.2f}, eng::RigidbodyType2D::Kinematic);
    auto* b = ball("Swing", {2, 0}, 0.2f);
    auto* hinge = b->addComponent<eng::HingeJoint2D>();
    hinge->setConnectedBody(anchor->getComponent<eng::Rigidbody2D>());
    hinge->setAnchor({-2, 0});
    steps(20);
    EXPECT_NEAR(glm::length(pos(b)), 2.0f, 0.01f);
    engine().destroy(anchor);
    steps(1);
    EXPECT_FALSE(hinge->isJoined());
    EXPECT_TRUE(log.contains("HingeJoint2D on 'Swing'"));
    EXPECT_TRUE(log.contains("dropped"));
    hinge->setEnabled(false);
    hinge->setEnabled(true);  // still no body to join: stays dropped, no world pin
    steps(50);
    EXPECT_FALSE(hinge->isJoined());
    EXPECT_LT(pos(b).y, -5);
}

TEST_F(HingeTest, JointWithoutABodyIsRefusedWithALogLine) {
    auto* o = make("Loose");
    auto* hinge = o->addComponent<eng::HingeJoint2D>();
    steps(1);
    EXPECT_FALSE(hinge->isJoined());
    EXPECT_TRUE(log.contains("needs a Rigidbody2D"));
}

}  // namespace
}  // namespace phys2d_test
