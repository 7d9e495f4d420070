// The physics sample scene loads and plays: things land, the pendulum
// swings on its pivot and the trigger zone logs the ball passing through.
#include "tests/physics2d/physics2d_fixture.h"

#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/trigger_logger_2d.h"

#include <fstream>
#include <sstream>

namespace phys2d_test {
namespace {

TEST_F(Physics2DTest, SampleScenePlays) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/scenes/samples/physics2d.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    loadScene(text.str(), "samples/physics2d");
    auto* bob = engine().find("Bob");
    ASSERT_TRUE(bob);
    steps(250);
    EXPECT_TRUE(bob->getComponent<eng::HingeJoint2D>()->isJoined());
    EXPECT_NEAR(glm::distance(pos(bob), glm::vec2(2, 5)), 2.0f, 0.02f);
    auto* zone = engine().find("TriggerZone")->getComponent<eng::TriggerLogger2D>();
    EXPECT_EQ(zone->entered, 1);
    EXPECT_EQ(zone->left, 1);
    EXPECT_TRUE(log.contains("TriggerZone: 'Dropper' entered"));
    EXPECT_TRUE(log.contains("TriggerZone: 'Dropper' left"));
    EXPECT_NEAR(pos(engine().find("Dropper")).y, 0.3f, 0.02f);
    EXPECT_TRUE(engine().find("Box")->getComponent<eng::Rigidbody2D>()->isSleeping());
    EXPECT_LT(pos(engine().find("Ball")).x, 6.5f);  // rolled down the hill
}

}  // namespace
}  // namespace phys2d_test
