// Animator: states from a scene, triggers, loops, next states, sprite frames
// and what it does with names it does not know.
#include "engine/render/components/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/components/sprite_renderer.h"
#include "tests/scenerender/scene_render_fixture.h"

#include <glm/gtc/quaternion.hpp>

namespace fx {
namespace {

// An idle bob that loops, and a pop (on the trigger "play") that grows,
// fades and goes back to idle.
const char* kBoxScene = R"({"objects": [
  {"name": "Box", "components": [
     {"type": "SpriteRenderer", "sprite": "disc_red"},
     {"type": "Animator", "state": "Idle"}],
   "children": [
     {"name": "Idle", "components": [{"type": "AnimatorState", "loop": true,
        "positions": [[0, 0, 0, 0], [1, 0, 1, 0]]}]},
     {"name": "Pop", "components": [{"type": "AnimatorState", "trigger": "play", "next": "Idle",
        "scales": [[0.5, 2, 2, 1], [0, 1, 1, 1]], "alphas": [[0, 1], [0.5, 0]],
        "rotations": [[0, 0], [0.5, 90]]}]}
   ]}
]})";

class AnimatorTest : public scenerender::SceneRenderFixture {
protected:
    eng::Animator* loadBox() {
        loadScene(kBoxScene);
        frames(1);
        box = engine().find("Box");
        return box->getComponent<eng::Animator>();
    }
    float alpha() const { return box->getComponent<eng::SpriteRenderer>()->color.a; }
    eng::GameObject* box = nullptr;
};

TEST_F(AnimatorTest, StartsInItsStateAndLoopsIt) {
    eng::Animator* a = loadBox();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentState(), "Idle");
    seconds(1.25f);
    EXPECT_EQ(a->currentState(), "Idle");
    // Looping wraps the time: a quarter into the second round.
    EXPECT_NEAR(a->stateTime(), 0.25f + test::kFrame, 0.02f);
    EXPECT_NEAR(box->transform().localPosition().y, a->stateTime(), 1e-4f);
    EXPECT_FALSE(a->finished());
}

TEST_F(AnimatorTest, TriggerPlaysItsStateThenTheNextOne) {
    eng::Animator* a = loadBox();
    a->setTrigger("play");
    EXPECT_EQ(a->currentState(), "Pop");
    // The first pose shows at once (keys given out of order are sorted).
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    seconds(0.25f);
    EXPECT_NEAR(box->transform().localScale().x, 1.5f, 0.05f);
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(box->transform().localRotation()));
    EXPECT_NEAR(euler.z, 45.0f, 2.0f);
    seconds(0.3f);
    // Pop ended: its end pose stays, and Idle runs on from the time left over.
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 2.0f);
    EXPECT_GT(a->stateTime(), 0.0f);
    EXPECT_LT(a->stateTime(), 0.1f);
    // A trigger restarts its state even when it is playing.
    a->setTrigger("play");
    seconds(0.1f);
    a->setTrigger("play");
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, AStateWithNoNextHoldsItsLastPose) {
    eng::Animator* a = loadBox();
    eng::AnimatorClip grow;
    grow.name = "Grow";
    grow.scales = {{0, glm::vec3(1)}, {0.2f, glm::vec3(3)}};
    a->addState(grow);
    a->play("Grow");
    seconds(0.5f);
    EXPECT_EQ(a->currentState(), "Grow");
    EXPECT_TRUE(a->finished());
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.2f);
}

TEST_F(AnimatorTest, FollowsScaledTimeUnlessToldOtherwise) {
    eng::Animator* a = loadBox();
    const float before = a->stateTime();
    engine().time().timeScale = 0;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(a->stateTime(), before);
    a->unscaledTime = true;
    seconds(0.5f);
    EXPECT_NEAR(a->stateTime(), before + 0.5f, 0.02f);
}

TEST_F(AnimatorTest, UnknownStatesAndTriggersAreLoggedOnceAndChangeNothing) {
    eng::Animator* a = loadBox();
    a->play("Nope");
    a->play("Nope");
    a->setTrigger("jump");
    a->setTrigger("jump");
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(log.count("no state 'Nope'"), 1u);
    EXPECT_EQ(log.count("trigger 'jump'"), 1u);
    // A bare "play" message restarts the starting state.
    a->setTrigger("play");
    EXPECT_EQ(box->sendMessage("play"), 1);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, AnAlphaTargetTakesTheAlphaInsteadOfTheSprite) {
    eng::Animator* a = loadBox();
    float seen = -1;
    a->setAlphaTarget([&seen](float v) { seen = v; });
    a->setTrigger("play");
    seconds(0.25f);
    EXPECT_NEAR(seen, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST(AnimatorClipFrames, FrameShownAtEachTime) {
    eng::AnimatorClip clip;
    clip.frames = {"a", "b", "c"};
    clip.frameRate = 10;
    EXPECT_FLOAT_EQ(clip.length(), 0.3f);
    const struct {
        float time;
        int frame;
    } cases[] = {{0.0f, 0}, {0.099f, 0}, {0.1f, 1}, {0.25f, 2}, {0.3f, 2}, {5.0f, 2}, {-1.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(clip.frameAt(c.time), c.frame) << "at " << c.time;
    clip.duration = 1.0f;  // an explicit length wins over the frames'
    EXPECT_FLOAT_EQ(clip.length(), 1.0f);
    EXPECT_EQ(eng::AnimatorClip().frameAt(0.5f), -1);
}

const char* kFramesScene = R"({"objects": [
  {"name": "Blink", "components": [
     {"type": "SpriteRenderer", "sprite": "disc_blue"},
     {"type": "Animator"},
     {"type": "AnimatorState", "state": "Cycle", "loop": true, "frameRate": 5,
      "frames": ["disc_red", "no_such_sprite", "disc_green"]}]}
]})";

TEST_F(AnimatorTest, SpriteFramesChangeTheSpriteAndSkipMissingOnes) {
    loadScene(kFramesScene);
    frames(1);
    auto* sr = engine().find("Blink")->getComponent<eng::SpriteRenderer>();
    auto* a = engine().find("Blink")->getComponent<eng::Animator>();
    EXPECT_EQ(a->currentState(), "Cycle");  // the only state, found on the object itself
    EXPECT_EQ(sr->sprite, "disc_red");
    seconds(0.25f);  // frame 1: missing, the red one stays
    EXPECT_EQ(sr->sprite, "disc_red");
    seconds(0.2f);  // frame 2
    EXPECT_EQ(sr->sprite, "disc_green");
    seconds(1.2f);  // round the loop twice more
    EXPECT_EQ(log.count("no sprite 'no_such_sprite'"), 1u);
}

}  // namespace
}  // namespace fx
