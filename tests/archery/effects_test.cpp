// The bow game's small movers: the rising score text, the clouds and the
// camera that follows the arrow.
#include "engine/render/components/text_mesh.h"
#include "game/archery/cam_movement.h"
#include "game/archery/cloud_move.h"
#include "game/archery/rising_text.h"
#include "tests/archery/archery_fixture.h"

namespace archerytest {
namespace {

// Drives the rising text, the clouds and the camera in the engine of ArcheryFixture and checks
// where they stand after a set amount of game time. The cloud and camera easing tests build bare
// objects with make(), so nothing else moves them. The rising text tests call open() first, and
// the last test also calls play() and shoots a real arrow. Time passes through frames(), seconds()
// or engine().step(), so a position can be compared with one worked out by hand.
class Effects : public ArcheryFixture {};

TEST_F(Effects, ARisingTextRisesTwoUnitsWhileFadingOutOverTwoSeconds) {
    open();
    eng::GameObject* t =
        game::RisingText::spawn(engine(), engine().scenes().findTemplate("RISING_TEXT"), {1, 2, 0}, "rt", "+40");
    ASSERT_NE(t, nullptr);
    auto* mesh = t->getComponent<eng::TextMesh>();
    EXPECT_EQ(mesh->text, "+40");
    frames(1);  // it starts
    // From y = 2 the text climbs one unit a second, so halfway it stands at 3 with its alpha at
    // 0.5.
    seconds(1);
    EXPECT_NEAR(t->transform().position().y, 3, 0.05f);
    EXPECT_NEAR(t->transform().position().x, 1, 1e-5f);
    EXPECT_NEAR(mesh->color.a, 0.5f, 0.03f);
    // 1 + 1.05 seconds goes just past the two-second life, so the object must have been destroyed
    // by then.
    seconds(1.05f);
    EXPECT_EQ(engine().find("rt"), nullptr) << "gone once faded out";
}

TEST_F(Effects, ARisingTextWithoutItsTemplateIsSkippedWithALogLine) {
    open();
    EXPECT_EQ(game::RisingText::spawn(engine(), {}, {0, 0, 0}, "rt", "+10"), nullptr);
    EXPECT_TRUE(log.contains("RisingText: no template"));
}

TEST_F(Effects, CloudsDriftByTheirSpeedAndComeBackOnTheOtherSide) {
    struct Case {
        float x, speed, after;
    };
    // One frame adds the whole speed to x: 11.7 + 0.25 = 11.95 stays, while 11.8 + 0.25 = 12.05
    // passes 12 and lands on -12.
    const Case cases[] = {{0, 0.25f, 0.25f}, {11.7f, 0.25f, 11.95f}, {11.8f, 0.25f, -12}, {12, 0.25f, -12}};
    for (const Case& c : cases) {
        eng::GameObject* o = make("cloud");
        o->transform().setLocalPosition({c.x, 3, 1});
        o->addComponent<game::cloudMove>()->speed = c.speed;
        frames(1);
        EXPECT_NEAR(o->transform().localPosition().x, c.after, 1e-4f) << c.x;
        EXPECT_EQ(o->transform().localPosition().y, 3);
        engine().destroyImmediate(o);
    }
}

TEST_F(Effects, TheCameraEasesAfterTheArrowAndStaysWhenItIsGone) {
    eng::GameObject* cam = make("Main Camera");
    auto* mover = cam->addComponent<game::camMovement>();
    mover->resetCamera();
    EXPECT_EQ(cam->transform().position(), glm::vec3(0, 0, -9.32f));
    eng::GameObject* arrow = make("arrow");
    arrow->transform().setPosition({6, 3, 0});
    mover->setArrow(arrow);
    // The step covers 0.25 of the distance: 6 * 0.25 = 1.5 and 3 * 0.25 = 0.75.
    engine().step(0.25f);
    EXPECT_NEAR(cam->transform().position().x, 1.5f, 1e-4f) << "a quarter of the way in a quarter second";
    EXPECT_NEAR(cam->transform().position().y, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->transform().position().z, -9.32f);
    engine().step(2.0f);
    EXPECT_NEAR(cam->transform().position().x, 6, 1e-4f) << "a long frame goes all the way, no further";
    engine().destroy(arrow);
    // The frame lets the destruction take effect before the resting place is noted.
    frames(1);
    const glm::vec3 stayed = cam->transform().position();
    frames(10);
    EXPECT_EQ(cam->transform().position(), stayed);
    mover->resetCamera();
    EXPECT_EQ(cam->transform().position(), glm::vec3(0, 0, -9.32f));
}

TEST_F(Effects, TheCameraComesBackWhenTheNextArrowIsOnTheBow) {
    open();
    play();
    eng::GameObject* cam = object("Main Camera");
    shoot({-3, -3});
    seconds(0.5f);
    // Length is taken over x and y alone, since z keeps its -9.32 and would pass the limit by
    // itself.
    EXPECT_GT(glm::length(glm::vec2(cam->transform().position())), 0.3f) << "it follows the arrow";
    ASSERT_TRUE(waitForNextArrow(12));
    EXPECT_EQ(cam->transform().position(), glm::vec3(0, 0, -9.32f));
}

}  // namespace
}  // namespace archerytest
