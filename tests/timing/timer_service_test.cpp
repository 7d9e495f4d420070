// The timer service: identity by owner and key, replacement, counts, owners
// destroyed or deactivated, changes from inside callbacks, and scaled time.
#include "engine/timing/timer_service.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/support/test_engine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using eng::TimerService;

// Schedules from inside the frame (its start), where the frame's time has
// moved on but the timers have not ticked yet.
class SchedulesInStart final : public eng::Component {
    ENG_COMPONENT(SchedulesInStart)
public:
    void start() override {
        scheduledAt = engine().time().time;
        engine().timers().schedule(*this, "fire", 1.0f, [this] { firedAt = engine().time().time; });
    }
    double scheduledAt = -1, firedAt = -1;
};

ENG_REGISTER(SchedulesInStart)
void SchedulesInStart::bind(eng::Binder<SchedulesInStart>&) {}

class TimerTest : public test::EngineFixture {
protected:
    TimerService& timers() { return engine().timers(); }
    void SetUp() override {
        EngineFixture::SetUp();
        owner = make("owner");
    }
    eng::GameObject* owner = nullptr;
};

struct CountCase {
    const char* name;
    int times;
    float interval;
    float run;  // seconds
    int expected;
    bool pendingAfter;
};

TEST_F(TimerTest, RunsOnceNTimesOrForEver) {
    const CountCase cases[] = {
        {"once", 1, 0.5f, 3.0f, 1, false},
        {"three times", 3, 0.5f, 3.0f, 3, false},
        {"for ever", TimerService::kForever, 0.5f, 3.0f, 6, true},
        {"none at all", 0, 0.5f, 3.0f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        timers().schedule(
            *owner, "tick", c.interval, [&] { ++runs; }, c.times);
        seconds(c.run + 0.01f);
        EXPECT_EQ(runs, c.expected);
        EXPECT_EQ(timers().isPending(*owner, "tick"), c.pendingAfter);
        timers().cancel(*owner, "tick");
    }
}

TEST_F(TimerTest, IntervalCountsFromTheFrameItWasScheduledIn) {
    frames(10);
    auto* s = owner->addComponent<SchedulesInStart>();
    frames(1);
    ASSERT_GT(s->scheduledAt, 0);
    frames(59);
    EXPECT_LT(s->firedAt, 0);  // not a frame early
    frames(1);
    EXPECT_NEAR(s->firedAt - s->scheduledAt, 1.0, 1e-6);
}

TEST_F(TimerTest, SchedulingTheSameActionAgainReplacesThePendingOne) {
    auto* other = make("other");
    std::vector<std::string> fired;
    timers().schedule(*owner, "go", 1.0f, [&] { fired.push_back("first"); });
    timers().schedule(*other, "go", 1.0f, [&] { fired.push_back("other"); });
    seconds(0.5f);
    timers().schedule(*owner, "go", 1.0f, [&] { fired.push_back("second"); });
    EXPECT_EQ(timers().pendingCount(), 2u);
    seconds(0.6f);
    EXPECT_EQ(fired, std::vector<std::string>{"other"});
    seconds(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"other", "second"}));
    // Numeric keys and names are separate identities of their own.
    int a = 0, b = 0;
    timers().schedule(*owner, std::uint64_t(7), 0.1f, [&] { ++a; });
    timers().schedule(*owner, timers().uniqueKey(), 0.1f, [&] { ++b; });
    timers().schedule(*owner, timers().uniqueKey(), 0.1f, [&] { ++b; });
    seconds(0.2f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(TimerTest, DiesWithItsOwnerButNotWithItsDeactivation) {
    auto* doomed = make("doomed");
    int doomedRuns = 0, sleepingRuns = 0;
    timers().schedule(
        *doomed, "t", 0.5f, [&] { ++doomedRuns; }, TimerService::kForever);
    timers().schedule(
        *owner, "t", 0.5f, [&] { ++sleepingRuns; }, TimerService::kForever);
    owner->setActive(false);
    seconds(0.6f);
    EXPECT_EQ(doomedRuns, 1);
    engine().destroy(doomed);
    seconds(2.0f);
    EXPECT_EQ(doomedRuns, 1);
    EXPECT_EQ(sleepingRuns, 5);
    EXPECT_EQ(timers().pendingCount(), 1u);
}

TEST_F(TimerTest, CallbacksMayCancelAndScheduleSafely) {
    int selfCancelling = 0, victim = 0, rescheduled = 0;
    // Due in the same tick as the victim, and first: it cancels the victim.
    timers().schedule(
        *owner, "canceller", 0.5f,
        [&] {
            ++selfCancelling;
            timers().cancel(*owner, "canceller");
            timers().cancel(*owner, "victim");
        },
        TimerService::kForever);
    timers().schedule(*owner, "victim", 0.5f, [&] { ++victim; });
    // Reschedules itself with no delay: once per tick, never a spin.
    std::function<void()> again = [&] {
        ++rescheduled;
        if (rescheduled < 100) timers().schedule(*owner, "again", 0.0f, again);
    };
    timers().schedule(*owner, "again", 0.0f, again);
    frames(40);
    EXPECT_EQ(selfCancelling, 1);
    EXPECT_EQ(victim, 0);
    EXPECT_EQ(rescheduled, 40);
    // Cancelling everything of an owner from inside one of its callbacks.
    int swept = 0;
    for (int i = 0; i < 5; ++i)
        timers().schedule(*owner, std::uint64_t(100) + std::uint64_t(i), 0.1f, [&] {
            ++swept;
            timers().cancelAll(*owner);
        });
    seconds(0.2f);
    EXPECT_EQ(swept, 1);
    EXPECT_EQ(timers().pendingCount(), 0u);
}

TEST_F(TimerTest, ScaledTimeStopsAtTimeScaleZero) {
    int runs = 0;
    timers().schedule(*owner, "t", 0.5f, [&] { ++runs; });
    engine().time().timeScale = 0;
    seconds(2.0f);
    EXPECT_EQ(runs, 0);
    engine().time().timeScale = 0.5f;
    seconds(0.9f);
    EXPECT_EQ(runs, 0);  // 0.45 s of game time
    seconds(0.2f);
    EXPECT_EQ(runs, 1);
}

TEST(TimerServiceAlone, ReplacingManyTimesKeepsOnlyTheLastAndCatchesUpRepeats) {
    eng::Engine engine;
    auto* o = engine.createObject("o");
    TimerService timers;  // no clock: intervals count from the last tick
    int runs = 0, last = -1;
    for (int i = 0; i < 10000; ++i) timers.schedule(*o, "k", 1.0f, [&, i] { ++runs, last = i; });
    EXPECT_EQ(timers.pendingCount(), 1u);
    timers.tick(1.0f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(last, 9999);
    // A long frame catches a repeating timer up, in order of due time.
    std::vector<int> order;
    timers.schedule(
        *o, "fast", 0.1f, [&] { order.push_back(1); }, 3);
    timers.schedule(*o, "slow", 0.25f, [&] { order.push_back(2); });
    timers.tick(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2, 1}));
}

TEST(TimerServiceAlone, ManyDueInOneTickRunInOrderOfDueTimeThenScheduling) {
    eng::Engine engine;
    auto* o = engine.createObject("o");
    TimerService timers;
    constexpr int kOnce = 600;        // enough to be taken from the heap in one batch
    constexpr float kRepeat = 0.01f;  // a repeating timer catching up among them
    std::vector<std::pair<double, int>> expected;
    std::vector<int> fired;
    for (int i = 0; i < kOnce; ++i) {
        float interval = 0.055f + float((i * 5) % 7) * 0.01f;
        timers.schedule(*o, std::uint64_t(i), interval, [&fired, i] { fired.push_back(i); });
        expected.emplace_back(interval, i);
    }
    timers.schedule(
        *o, "repeat", kRepeat, [&fired] { fired.push_back(-1); }, 10);
    for (int n = 1; n <= 10; ++n) expected.emplace_back(n * double(kRepeat), -1);
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    timers.tick(0.2f);
    ASSERT_EQ(fired.size(), expected.size());
    for (std::size_t i = 0; i < fired.size(); ++i) ASSERT_EQ(fired[i], expected[i].second) << "at " << i;
    EXPECT_EQ(timers.pendingCount(), 0u);
}

}  // namespace
