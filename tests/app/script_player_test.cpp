// The script player against a headless engine: fingers land where the named
// objects show, drags move frame by frame, missing objects and silent logs
// fail the run, tilt and shake reach the acceleration.
#include "engine/services/script_player.h"
#include "tests/support/test_engine.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// What the game's components would see of the input, frame by frame.
struct Seen {
    std::uint64_t frame = 0;
    std::vector<eng::Touch> touches;
    bool pointerDown = false, pointerUp = false;
    glm::vec2 pointer{0};
    glm::vec3 acceleration{0};
    bool escapeDown = false, escapeUp = false;
};

class InputRecorder final : public eng::Component {
    ENG_COMPONENT(InputRecorder)
public:
    void update() override {
        const eng::Input& in = engine().input();
        // The values fill Seen by position, in the order its fields are declared. pointerDown and
        // pointerUp are neighbours of the same type, as are the two escape flags, so a swap in
        // either place would still compile and turn the results round.
        seen.push_back({engine().time().frameCount, in.touches(), in.pointerDown(), in.pointerUp(),
                        in.pointerPosition(), in.acceleration(), in.keyDownThisFrame("Escape"),
                        in.keyUpThisFrame("Escape")});
    }
    // Grows by one entry a frame for the life of the fixture; a test that plays several scripts
    // clears it in between, or track() would mix their touches.
    std::vector<Seen> seen;
};

ENG_REGISTER(InputRecorder)
void InputRecorder::bind(eng::Binder<InputRecorder>&) {}

// Prints a line once a given time has passed, for "until".
class LateLogger final : public eng::Component {
    ENG_COMPONENT(LateLogger)
public:
    // Engine time in seconds. Tests set it right after addComponent, before the first frame runs,
    // so the default never gets a chance to fire early.
    double at = 0.5;
    void update() override {
        // The done flag keeps the line to a single print. Without it the line would come again in
        // every later frame, and a second "until" could no longer be shown to wait in vain.
        if (!done && engine().time().time >= at) {
            done = true;
            eng::logInfo("sample: ready to play");
        }
    }
    bool done = false;
};

ENG_REGISTER(LateLogger)
void LateLogger::bind(eng::Binder<LateLogger>&) {}

class ScriptPlayerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The recorder is in the scene before the player attaches, so it sees the input from the
        // first frame a script runs.
        recorder = make("recorder")->addComponent<InputRecorder>();
        player = std::make_unique<eng::ScriptPlayer>(engine());
        player->attach();
    }
    void TearDown() override {
        // The player was built on the engine, so it goes before the base fixture tears down, the
        // reverse of the order in SetUp.
        player.reset();
        EngineFixture::TearDown();
    }
    void play(const std::string& json, float maxSeconds = 10) {
        // A failed ASSERT leaves this helper, not the test that called it, so callers still check
        // the status themselves.
        ASSERT_TRUE(player->loadText(json, "test script")) << player->message();
        // Steps frame by frame at 60 a second and stops as soon as the script passes or fails. The
        // cap, 600 frames for the default 10 s, keeps a stuck script from hanging the run;
        // reaching it reports nothing here, and the status check in the test has to catch it.
        for (int i = 0; i < int(maxSeconds * 60) && !player->finished(); ++i) frames(1);
    }
    // Touch positions of finger `id` in the frames it was down, in order.
    std::vector<eng::Touch> track(int id) const {
        std::vector<eng::Touch> out;
        for (const auto& s : recorder->seen)
            for (const auto& t : s.touches)
                if (t.id == id) out.push_back(t);
        return out;
    }

    InputRecorder* recorder = nullptr;
    std::unique_ptr<eng::ScriptPlayer> player;
};

TEST_F(ScriptPlayerTest, TapLandsOnTheObjectsScreenPointWhateverWayItIsNamed) {
    auto* panel = make("Panel");
    auto* button = make("btnStart", panel);
    button->transform().setPosition({3, -2, 0});
    auto* hidden = make("Hidden");
    hidden->transform().setPosition({-4, 1, 0});
    // Inactive on purpose: a tap has to find an object by name even while it is hidden, and aim at
    // where it would show.
    hidden->setActive(false);

    struct Case {
        const char* target;
        eng::GameObject* object;
    };
    for (const Case& c : {Case{"btnStart", button}, Case{"Panel/btnStart", button}, Case{"Hidden", hidden}}) {
        SCOPED_TRACE(c.target);
        // The three cases share one recorder and one player, so the touches of the case before
        // must go first.
        recorder->seen.clear();
        play(std::string(R"({"steps": [{"tap": ")") + c.target + R"("}]})");
        EXPECT_EQ(player->status(), eng::ScriptStatus::Passed) << player->message();
        // The expected point comes from the engine's own projection. It can be asked for after the
        // run because nothing moves the objects meanwhile.
        glm::vec2 expected = engine().screenPointOf(*c.object);
        auto touches = track(0);
        // A tap needs at least a Began and an Ended entry. The ASSERT also guards front() and
        // back() below against an empty list.
        ASSERT_GE(touches.size(), 2u);
        EXPECT_EQ(touches.front().phase, eng::TouchPhase::Began);
        EXPECT_EQ(touches.back().phase, eng::TouchPhase::Ended);
        for (const auto& t : touches) {
            EXPECT_NEAR(t.position.x, expected.x, 1e-3);
            EXPECT_NEAR(t.position.y, expected.y, 1e-3);
        }
        // Down and up are different frames, as with a real finger.
        int downs = 0, ups = 0;
        for (const auto& s : recorder->seen) {
            downs += s.pointerDown;
            ups += s.pointerUp;
            EXPECT_FALSE(s.pointerDown && s.pointerUp);
        }
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
    }
}

TEST_F(ScriptPlayerTest, ScreenPointsAreReferencePixelsScaledToTheScreen) {
    // Set before the script runs. The tap at 100, 200 must arrive at 200, 400, so this screen is
    // twice the reference size both ways.
    engine().input().setScreenSize({2560, 1440});
    play(R"({"steps": [{"tap": [100, 200]}]})");
    auto touches = track(0);
    ASSERT_FALSE(touches.empty());
    EXPECT_FLOAT_EQ(touches.front().position.x, 200);
    EXPECT_FLOAT_EQ(touches.front().position.y, 400);
}

TEST_F(ScriptPlayerTest, DragMovesTheFingerEveryFrameOverItsSeconds) {
    play(R"({"steps": [{"drag": {"from": [100, 100], "to": [400, 160], "seconds": 0.5}}]})");
    EXPECT_EQ(player->status(), eng::ScriptStatus::Passed);
    auto touches = track(0);
    // Half a second at 60 frames a second is 30 frames.
    ASSERT_GE(touches.size(), 30u);
    EXPECT_FLOAT_EQ(touches.front().position.x, 100);
    EXPECT_EQ(touches.front().phase, eng::TouchPhase::Began);
    EXPECT_EQ(touches.back().phase, eng::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(touches.back().position.x, 400);
    EXPECT_FLOAT_EQ(touches.back().position.y, 160);
    // 30 frames for 300 px: about 10 px a frame, never a jump, always on the line.
    int moves = 0;
    for (std::size_t i = 1; i < touches.size(); ++i) {
        float dx = touches[i].position.x - touches[i - 1].position.x;
        // A step of zero is allowed, since the finger may begin or lift without moving in that
        // frame; a step backwards is not.
        EXPECT_GE(dx, 0);
        EXPECT_LE(dx, 10.5f);
        // The line climbs 60 px over 300 px, a slope of 0.2: at x = 250 the finger must be at y =
        // 130.
        EXPECT_NEAR(touches[i].position.y - 100, (touches[i].position.x - 100) * 0.2f, 1e-3);
        if (touches[i].phase == eng::TouchPhase::Moved) ++moves;
    }
    EXPECT_GE(moves, 29);
}

TEST_F(ScriptPlayerTest, SwipeAndPinchMoveTheirFingersTheWayTheySay) {
    play(R"({"steps": [{"swipe": {"from": [600, 300], "direction": "left", "distance": 200}}]})");
    auto swipe = track(0);
    ASSERT_GE(swipe.size(), 3u);
    // 200 px to the left of 600 is 400, and the height stays as it was.
    EXPECT_FLOAT_EQ(swipe.back().position.x, 400);
    EXPECT_FLOAT_EQ(swipe.back().position.y, 300);

    // The swipe used finger 0 too, so its touches would otherwise be counted as part of the pinch.
    recorder->seen.clear();
    play(R"({"steps": [{"pinch": {"spread": 150, "seconds": 0.3, "at": [640, 360]}}]})");
    auto a = track(0), b = track(1);
    ASSERT_GE(a.size(), 3u);
    // Both fingers are down for the same number of frames, which lets their first and last
    // positions be compared in pairs.
    ASSERT_EQ(a.size(), b.size());
    float startGap = glm::distance(a.front().position, b.front().position);
    float endGap = glm::distance(a.back().position, b.back().position);
    // The spread is how much the gap between the fingers grows, not the gap they end with. Their
    // midpoint stays at the "at" point, so neither finger does the moving alone.
    EXPECT_NEAR(endGap - startGap, 150, 1e-3);
    EXPECT_NEAR((a.back().position.x + b.back().position.x) / 2, 640, 1e-3);
}

TEST_F(ScriptPlayerTest, AStepNamingAMissingObjectFailsWithItsNumber) {
    // Steps count from 1, so the drag is step 3. The script loads without complaint, as play()
    // asserts; the missing name comes to light when the step runs.
    play(R"({"steps": [{"wait": 0.1}, {"tap": [10, 10]}, {"drag": {"from": [1, 1], "to": "btnStart"}}]})");
    EXPECT_EQ(player->status(), eng::ScriptStatus::Failed);
    EXPECT_EQ(player->message(), "script step 3: no object named 'btnStart'");
    EXPECT_TRUE(log.contains("script step 3: no object named 'btnStart'"));
    EXPECT_TRUE(track(0).size() >= 2);  // the tap before it still happened
}

TEST_F(ScriptPlayerTest, UntilPassesWhenTheLineAppears) {
    make("logger")->addComponent<LateLogger>()->at = 0.5;
    play(R"({"steps": [{"until": "ready to play", "timeout": 3}]})");
    EXPECT_EQ(player->status(), eng::ScriptStatus::Passed) << player->message();
    EXPECT_NEAR(engine().time().unscaledTime, 0.5, 0.1);  // when it appeared, not at the timeout
}

TEST_F(ScriptPlayerTest, UntilTimesOutAndALineMatchesOnlyOnce) {
    make("logger")->addComponent<LateLogger>()->at = 0.5;
    // The line comes once: the first "until" uses it, the second waits in vain.
    play(R"({"steps": [{"until": "ready to play", "timeout": 3}, {"until": "ready to play", "timeout": 1}]})");
    EXPECT_EQ(player->status(), eng::ScriptStatus::Failed);
    EXPECT_EQ(player->message(), "script step 2: the log line 'ready to play' did not appear within 1 s");
    // The second timeout starts with its own step: the line at 0.5 s ends the first, and 1 s more
    // makes 1.5 s.
    EXPECT_NEAR(engine().time().unscaledTime, 1.5, 0.1);
}

TEST_F(ScriptPlayerTest, UntilSeesALineLoggedDuringAnEarlierWait) {
    make("logger")->addComponent<LateLogger>()->at = 0.2;
    // The line comes at 0.2 s, inside the wait. With a timeout of 0 the step cannot wait for a new
    // line, so it passes only if lines logged during earlier steps are kept for it.
    play(R"({"steps": [{"wait": 1}, {"until": "ready to play", "timeout": 0}]})");
    EXPECT_EQ(player->status(), eng::ScriptStatus::Passed) << player->message();
}

TEST_F(ScriptPlayerTest, TiltHoldsTheAccelerationAndShakeSwingsIt) {
    // The closing wait leaves some frames after the shake, so the last entry seen shows the phone
    // at rest.
    play(R"({"steps": [{"tilt": {"x": -0.4, "seconds": 0.5}}, {"shake": {"seconds": 0.5}}, {"wait": 0.1}]})");
    EXPECT_EQ(player->status(), eng::ScriptStatus::Passed);
    int tilted = 0, right = 0, left = 0;
    for (const auto& s : recorder->seen) {
        if (std::abs(s.acceleration.x + 0.4f) < 1e-5f) {
            ++tilted;
            // Tilting turns gravity without changing its strength: with x at -0.4 the other axes
            // must make up about 0.917 for a length of 1.
            EXPECT_NEAR(glm::length(s.acceleration), 1.0f, 1e-4);
        }
        // Tilt and rest both have length 1, so a value beyond 2 on either side can come only from
        // the shake. Counting both sides shows that it swings and does not just push one way.
        if (s.acceleration.x > 2) ++right;
        if (s.acceleration.x < -2) ++left;
    }
    EXPECT_NEAR(tilted, 30, 1);
    EXPECT_GT(right, 3);
    EXPECT_GT(left, 3);
    EXPECT_EQ(recorder->seen.back().acceleration, glm::vec3(0, 0, -1));  // back at rest afterwards
}

TEST_F(ScriptPlayerTest, KeyGoesDownThenUpAndWaitTakesItsTime) {
    play(R"({"steps": [{"wait": 1}, {"key": "Escape"}]})");
    EXPECT_EQ(player->status(), eng::ScriptStatus::Passed);
    // Zero stands for "never seen", so a key that was not pressed fails the check for frame 61.
    std::uint64_t down = 0, up = 0;
    for (const auto& s : recorder->seen) {
        if (s.escapeDown) down = s.frame;
        if (s.escapeUp) up = s.frame;
    }
    EXPECT_EQ(down, 61u);  // after 60 frames of waiting
    EXPECT_EQ(up, down + 1);
}

TEST_F(ScriptPlayerTest, ScreenshotStepsReachTheHandler) {
    std::vector<std::string> shots;
    player->setScreenshotHandler([&](const std::string& name) { shots.push_back(name); });
    play(R"({"steps": [{"screenshot": "start"}, {"wait": 0.2}, {"screenshot": "later"}]})");
    EXPECT_EQ(shots, (std::vector<std::string>{"start", "later"}));
}

TEST_F(ScriptPlayerTest, TimeLimitFailsAScriptThatRunsOn) {
    // The limit is well under both the 5 s wait and the 10 s cap in play(), so it is the limit
    // that ends the run.
    player->setTimeLimit(1);
    play(R"({"steps": [{"wait": 5}]})");
    EXPECT_EQ(player->status(), eng::ScriptStatus::Failed);
    EXPECT_NE(player->message().find("did not finish within 1 s"), std::string::npos) << player->message();
}

TEST_F(ScriptPlayerTest, MalformedScriptsAreRefusedNamingTheStep) {
    struct Case {
        const char* json;
        // A part of the message, not the whole: the wording around it may change as long as the
        // step and the cause are named.
        const char* expected;
    };
    const Case cases[] = {
        {R"({"steps": [)", "not valid JSON"},
        {R"({"scene": "x"})", "\"steps\" list"},
        {R"({"steps": [{"wait": 1}, {"jump": 2}]})", "step 2 (jump): unknown step kind 'jump'"},
        {R"({"steps": [{"swipe": {"from": [0, 0], "direction": "sideways"}}]})",
         "step 1 (swipe): direction 'sideways'"},
        {R"({"steps": [{"drag": {"from": "a"}}]})", "step 1 (drag): needs \"to\""},
        {R"({"steps": [{"tap": [1]}]})", "step 1 (tap): a target is"},
        {R"({"steps": [{"wait": -1}]})", "step 1 (wait)"},
        {R"({"steps": [{"wait": 1, "tap": "a"}]})", "step 1: a step has exactly one kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new player for each case, so no message is left over from the one before. It is not
        // attached, because a refused script fails in loadText() and no frame has to run.
        eng::ScriptPlayer p(engine());
        EXPECT_FALSE(p.loadText(c.json, "bad.json"));
        EXPECT_EQ(p.status(), eng::ScriptStatus::Failed);
        EXPECT_NE(p.message().find("bad.json"), std::string::npos) << p.message();
        EXPECT_NE(p.message().find(c.expected), std::string::npos) << p.message();
    }
}

TEST_F(ScriptPlayerTest, TheScriptNamesItsScene) {
    // The scene can be read straight after loading, before any frame. An empty list of steps is
    // valid and passes on the next frame.
    ASSERT_TRUE(player->loadText(R"({"scene": "samples/timers", "steps": []})", "s"));
    EXPECT_EQ(player->scene(), "samples/timers");
    frames(1);
    EXPECT_EQ(player->status(), eng::ScriptStatus::Passed);
}

}  // namespace
