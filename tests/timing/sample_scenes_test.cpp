// The timing sample scenes load through the scene manager and run for two
// seconds without a warning or an error, doing what their log says.
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/timing/tween_service.h"
#include "tests/support/test_engine.h"
#include "tests/timing/log_levels.h"

#include <cmath>
#include <string>

namespace {

// Loads the sample scenes by name, runs them in simulated time and judges them by their log lines
// and object positions. The fixture supplies the engine and the captured log, and LogLevels adds
// the severity that the captured lines lack. The expected timer counts depend on this run length.
constexpr float kRunSeconds = 2.0f;

class SampleScenesTest : public test::EngineFixture {};

TEST_F(SampleScenesTest, EachRunsTwoSecondsCleanly) {
    for (const char* scene : {"samples/tweens", "samples/timers", "samples/routines"}) {
        SCOPED_TRACE(scene);
        // Created before the load, so problems met while loading count too, and anew for each
        // scene, so one scene's problems are not blamed on the next.
        test::LogLevels levels;
        log.clear();
        ASSERT_TRUE(engine().scenes().loadSceneNow(scene));
        seconds(kRunSeconds);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(levels.problems().empty()) << levels.problems().front();
    }
}

TEST_F(SampleScenesTest, TweensRowMovesEveryEase) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("samples/tweens"));
    auto* row = engine().find("EaseRow");
    ASSERT_NE(row, nullptr);
    frames(1);
    EXPECT_TRUE(log.contains("tween sample 'OutBounce': move with OutBounce"));
    // Stops partway through the moves, so each child must be both still tweening and already off
    // its starting height.
    seconds(0.5f);
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        auto* child = row->child(i);
        EXPECT_TRUE(engine().tweens().isTweening(*child)) << child->name();
        EXPECT_GT(std::abs(child->transform().localPosition().y), 1e-3f) << child->name();  // in-eases barely start
    }
}

TEST_F(SampleScenesTest, TimersFireAsTheirModesSay) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("samples/timers"));
    seconds(kRunSeconds);
    EXPECT_EQ(log.count("'Once': once fired"), 1u);
    EXPECT_EQ(log.count("'ThreeTimes': repeat fired"), 3u);
    EXPECT_EQ(log.count("'Forever': forever fired"), 3u);  // 0.6, 1.2, 1.8 s
    EXPECT_EQ(log.count("'Replaced': replacement fired"), 1u);
    EXPECT_FALSE(log.contains("should have been replaced"));
    EXPECT_TRUE(log.contains("'Cancelled': cancelled a pending action: true"));
    EXPECT_FALSE(log.contains("should not run"));
}

TEST_F(SampleScenesTest, RoutineLogsEveryStepInOrder) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("samples/routines"));
    seconds(kRunSeconds);
    const char* steps[] = {"step 1 started",
                           "step 2 after the next frame",
                           "step 3 at the end of that frame",
                           "step 4 after the scaled wait",
                           "step 5 after the unscaled wait",
                           "step 6 finished"};
    // Index of the next step to look for. It moves on only when a line contains that step, so
    // unrelated lines may come between, but a missing or early step leaves it short of the full
    // count.
    std::size_t at = 0;
    for (const auto& line : log.lines())
        if (at < std::size(steps) && line.find(steps[at]) != std::string::npos) ++at;
    EXPECT_EQ(at, std::size(steps));
}

}  // namespace
