// Level 8 and its shake detector: a still device never shakes, a jolt of
// 2 g past the filtered value does on that step, and a shake that goes on
// pushes the bread every step while the camera shakes once and comes home.
#include "game/puzzles/level8.h"
#include "engine/input/input.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/camera.h"
#include "game/puzzles/detect_shake.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace {

// Counts the shakes its object is told about.
class ShakeCounter final : public eng::Component {
    ENG_COMPONENT(ShakeCounter)
public:
    int shakes = 0;
    void shake() { ++shakes; }
};

}  // namespace

ENG_REGISTER(ShakeCounter)
void ShakeCounter::bind(eng::Binder<ShakeCounter>& b) { b.op("shake", &ShakeCounter::shake); }

namespace {

constexpr glm::vec3 kLyingFlat{0, 0, -1};

class DetectShakeTest : public puzzletest::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        engine().input().setAcceleration(kLyingFlat);
        loadScene(
            R"({"objects": [{"name": "detector", "components": [{"type": "DetectShake"}, {"type": "ShakeCounter"}]}]})");
        frames(1);
        detector = engine().findObjectOfType<game::DetectShake>();
        counter = engine().findObjectOfType<ShakeCounter>();
    }
    game::DetectShake* detector = nullptr;
    ShakeCounter* counter = nullptr;
};

TEST_F(DetectShakeTest, StartsWithTheSquaredThresholdAndTheDeviceAsItIs) {
    EXPECT_FLOAT_EQ(detector->shakeDetectionThreshold, 4);
    EXPECT_FLOAT_EQ(detector->lowPassFilterFactor, 1.0f / 60.0f);
    EXPECT_EQ(detector->lowPassValue, kLyingFlat);
}

TEST_F(DetectShakeTest, AStillDeviceNeverShakesHoweverItLies) {
    engine().input().setAcceleration({0.7f, 0.7f, 0});  // turned on its side, under 2 g of change
    for (int i = 0; i < 600; ++i) detector->fixedUpdate();
    EXPECT_EQ(counter->shakes, 0);
}

TEST_F(DetectShakeTest, AJoltShakesOnItsStepWhenItLeavesTheFilterTwoGAway) {
    // The filter moves 1/60 of the way before the comparison, so a jolt
    // from rest leaves it 59/60 of its size away.
    struct Case {
        float jolt;  // g, sideways, from lying flat
        bool shakes;
    };
    for (const Case& c : {Case{1.9f, false}, Case{2.0f, false}, Case{2.05f, true}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.jolt);
        detector->lowPassValue = kLyingFlat;
        counter->shakes = 0;
        engine().input().setAcceleration(kLyingFlat + glm::vec3(c.jolt, 0, 0));
        detector->fixedUpdate();
        EXPECT_EQ(counter->shakes, c.shakes ? 1 : 0);
        EXPECT_GE(glm::length(detector->deltaAcceleration), c.shakes ? 2.0f : 0.0f);
    }
}

TEST_F(DetectShakeTest, AHeldJoltShakesEveryStepUntilTheFilterCatchesUp) {
    engine().input().setAcceleration(kLyingFlat + glm::vec3(3, 0, 0));
    int steps = 0;
    while (steps < 600) {
        const int before = counter->shakes;
        detector->fixedUpdate();
        ++steps;
        if (counter->shakes == before) break;
    }
    // 3 g × (59/60)^n falls below 2 g after 24 steps.
    EXPECT_EQ(counter->shakes, 24);
    EXPECT_EQ(steps, 25);
}

class Level8Test : public puzzletest::PuzzleFixture {
protected:
    game::Level8& level() { return controller<game::Level8>(); }
    eng::GameObject* bread() { return at("bread"); }
    eng::GameObject* camera() { return &eng::Camera::main(engine())->gameObject(); }
};

TEST_F(Level8Test, AShakeThatGoesOnShakesTheCameraOnceAndBringsItHome) {
    open("level8");
    const glm::vec3 home = camera()->transform().position();
    // Each physics step of a shake tells "shake" again.
    float farthest = 0;
    for (int i = 0; i < 40; ++i) {
        level().shake();
        frames(1);
        farthest = std::max(farthest, std::abs(camera()->transform().position().x - home.x));
        EXPECT_FALSE(bread()->getComponent<eng::Rigidbody>()->isKinematic());
    }
    EXPECT_GT(farthest, 0.05f) << "the picture shakes";
    EXPECT_LE(farthest, 1.0f + 1e-4f);
    seconds(game::Level8::kCameraShakeSeconds);
    EXPECT_FALSE(level().cameraShaking());
    EXPECT_NEAR(camera()->transform().position().x, home.x, 1e-4f);
    EXPECT_NEAR(camera()->transform().position().y, home.y, 1e-4f);
    // A later shake shakes it again.
    level().shake();
    EXPECT_TRUE(level().cameraShaking());
}

TEST_F(Level8Test, TheShakenBreadFallsToTheGroundAndATapTakesIt) {
    open("level8");
    const float y = bread()->transform().position().y;
    auto missed = tapOn(at("shelf"));
    level().onTap(&missed);
    level().onTap(nullptr);
    EXPECT_FALSE(winStarted());
    level().shake();
    seconds(2);
    EXPECT_LT(bread()->transform().position().y, y - 4) << "down on the ground";
    EXPECT_GT(bread()->transform().position().y, -2.5f);
    auto tap = tapOn(bread());
    level().onTap(&tap);
    EXPECT_TRUE(winStarted());
}

TEST_F(Level8Test, TheBreadOnTheShelfCanBeTakenWithoutAShake) {
    open("level8");
    auto tap = tapOn(bread());
    level().onTap(&tap);
    EXPECT_TRUE(winStarted());
    frames(1);
    EXPECT_EQ(bread(), nullptr);
}

}  // namespace
