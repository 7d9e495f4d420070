// The tilt steering shared by levels 11 and 16: a dead zone, a full tilt
// capped at one, movement along the object's own axis, and no care for the
// lock; only stopped time stops it.
#include "game/puzzles/tilt_steering.h"
#include "engine/input/input.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

namespace {

class TiltSteeringTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }
    void tilt(float x) { engine().input().setAcceleration({x, 0, -1}); }
};

TEST_F(TiltSteeringTest, MovesByTheTiltPastTheDeadZoneAndNoMoreThanAFullTilt) {
    struct Case {
        float acceleration;  // sideways, g
        float expected;      // the steering used
    };
    const Case cases[] = {
        {0, 0}, {0.1f, 0}, {-0.1f, 0}, {0.05f, 0}, {0.11f, 0.11f}, {-0.5f, -0.5f}, {1, 1}, {2.5f, 1}, {-3, -1},
    };
    constexpr float kSpeed = 10;
    engine().time().deltaTime = 0.02f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceleration);
        eng::GameObject* o = make("o");
        tilt(c.acceleration);
        const auto used = game::TiltSteering::steer(engine(), o, kSpeed);
        EXPECT_EQ(used.has_value(), c.expected != 0);
        EXPECT_FLOAT_EQ(o->transform().position().x, c.expected * 0.02f * kSpeed);
        EXPECT_FLOAT_EQ(o->transform().position().y, 0);
    }
    EXPECT_FALSE(game::TiltSteering::steer(engine(), nullptr, kSpeed)) << "a missing object is skipped";
}

TEST_F(TiltSteeringTest, SlidesAlongTheObjectsOwnAxis) {
    eng::GameObject* o = make("o");
    o->transform().setEulerAngles({0, 0, 90});
    engine().time().deltaTime = 0.1f;
    tilt(1);
    game::TiltSteering::steer(engine(), o, 10);
    EXPECT_NEAR(o->transform().position().x, 0, 1e-5f);
    EXPECT_NEAR(o->transform().position().y, 1, 1e-5f);
}

TEST_F(TiltSteeringTest, IgnoresTheLockAndStopsOnlyWithTime) {
    eng::GameObject* o = make("o");
    game::GameData::getInstance().lockGame(true, false);
    tilt(0.5f);
    engine().time().deltaTime = 0.1f;
    game::TiltSteering::steer(engine(), o, 10);
    EXPECT_FLOAT_EQ(o->transform().position().x, 0.5f);
    // A pause: the time scale is 0, so the scaled frame time is too.
    engine().time().timeScale = 0;
    frames(3);
    const float x = o->transform().position().x;
    game::TiltSteering::steer(engine(), o, 10);
    EXPECT_FLOAT_EQ(o->transform().position().x, x);
}

}  // namespace
