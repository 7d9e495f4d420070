// Timed routines in the engine's frame: where each kind of wait resumes,
// scaled and unscaled time, stopping, and routines that end with their
// component.
#include "engine/timing/routine.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/support/test_engine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives a test component's coroutines through real engine frames and compares the order of the
// notes they leave. Walker's routines and frame callbacks write through note() into the fixture's
// event list, which gEvents points to while a test runs; with no list set, notes are dropped.
// Starting a routine runs it at once up to its first wait, so its first note comes before any
// frame is stepped.
std::vector<std::string>* gEvents = nullptr;
void note(const std::string& e) {
    if (gEvents) gEvents->push_back(e);
}
// The frame number is read when this is called, not when the text is noted, so a label built early
// keeps the frame it was built in.
std::string frameNote(eng::Engine& engine, const std::string& what) {
    return std::to_string(engine.time().frameCount) + ":" + what;
}

// Sets a flag when its routine's frame is destroyed.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class Walker final : public eng::Component {
    ENG_COMPONENT(Walker)
public:
    void update() override {
        if (traceFrames) note(frameNote(engine(), "update"));
        if (startZeroWaitInUpdate) {
            // Cleared first so the pair of routines is started once, not again in each later
            // update.
            startZeroWaitInUpdate = false;
            startRoutine(waitFor(0.0f, false, frameNote(engine(), "zero")));
            startRoutine(nextFrameThen(frameNote(engine(), "next")));
        }
    }
    void lateUpdate() override {
        if (traceFrames) note(frameNote(engine(), "late"));
    }

    eng::Routine steps() {
        note(frameNote(engine(), "begin"));
        co_await eng::nextFrame();
        note(frameNote(engine(), "next"));
        co_await eng::endOfFrame();
        note(frameNote(engine(), "end"));
        co_await eng::waitSeconds(0.1f);
        note(frameNote(engine(), "waited"));
    }
    // The label is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    eng::Routine waitFor(float secondsToWait, bool unscaled, std::string label) {
        if (unscaled)
            co_await eng::waitUnscaledSeconds(secondsToWait);
        else
            co_await eng::waitSeconds(secondsToWait);
        note(label);
    }
    // The loop has no exit, so the guard's flag can only be set by the routine being destroyed
    // from outside.
    eng::Routine forever(std::string label, bool* destroyed) {
        FrameGuard guard{destroyed};
        for (;;) {
            note(label);
            co_await eng::nextFrame();
        }
    }
    // Takes a pointer because the routine begins before startRoutine() has returned its id. The id
    // is read only after the first wait, when the caller has stored it.
    eng::Routine stopsItself(eng::RoutineId* self) {
        note("a");
        co_await eng::nextFrame();
        stopRoutine(*self);
        note("b");  // runs on to its next wait, then it is gone
        co_await eng::nextFrame();
        note("never");
    }
    eng::Routine nextFrameThen(std::string label) {
        co_await eng::nextFrame();
        note(label + "@" + std::to_string(engine().time().frameCount));
    }
    bool traceFrames = false;
    bool startZeroWaitInUpdate = false;
};

ENG_REGISTER(Walker)
void Walker::bind(eng::Binder<Walker>&) {}

class RoutineTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The engine must exist before make() can create the walker's object.
        EngineFixture::SetUp();
        gEvents = &events;
        walker = make("walker")->addComponent<Walker>();
    }
    void TearDown() override {
        // The engine goes first, while gEvents still points at a live list, so anything noted
        // during its destruction has somewhere to go.
        EngineFixture::TearDown();
        gEvents = nullptr;
    }
    std::vector<std::string> events;
    Walker* walker = nullptr;
};

TEST_F(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame) {
    frames(1);
    // Tracing starts after frame 1, so the expected list opens with the routine's own note and not
    // with an update.
    walker->traceFrames = true;
    walker->startRoutine(walker->steps());
    frames(8);
    walker->traceFrames = false;
    const std::vector<std::string> expected = {
        "1:begin",                                    // started between frames 1 and 2
        "2:update", "2:next",   "2:late",   "2:end",  // next frame after updates; end after late updates
        "3:update", "3:late",   "4:update", "4:late",   "5:update", "5:late", "6:update",
        "6:late",   "7:update", "7:late",   "8:update", "8:waited", "8:late",  // 0.1 s after frame 2 at 60 per second
        "9:update", "9:late",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(RoutineTest, ZeroSecondsAndNextFrameNeverResumeInTheFrameTheyBegan) {
    frames(1);
    walker->startZeroWaitInUpdate = true;
    frames(1);  // started in frame 2's update, before that frame's routines ran
    EXPECT_TRUE(events.empty());
    frames(1);
    // The "2" in both labels is the frame they were started in; "@3" is read on resuming and shows
    // the wait ended one frame later.
    EXPECT_EQ(events, (std::vector<std::string>{"2:zero", "2:next@3"}));
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroUnscaledGoOn) {
    walker->startRoutine(walker->waitFor(0.5f, false, "scaled"));
    walker->startRoutine(walker->waitFor(0.5f, true, "unscaled"));
    engine().time().timeScale = 0;
    // A full second of real time passes, enough for the unscaled 0.5 s wait, while the scaled one
    // makes no progress.
    seconds(1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"unscaled"});
    engine().time().timeScale = 1;
    // 0.45 s falls short of the 0.5 s wait; the further 0.1 s brings it to 0.55 s and past it.
    seconds(0.45f);
    EXPECT_EQ(events.size(), 1u);
    seconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(RoutineTest, StopOneOrAllOfAComponentsRoutines) {
    bool aGone = false, bGone = false, otherGone = false;
    auto* other = make("other")->addComponent<Walker>();
    auto a = walker->startRoutine(walker->forever("a", &aGone));
    walker->startRoutine(walker->forever("b", &bGone));
    other->startRoutine(other->forever("o", &otherGone));
    frames(1);
    walker->stopRoutine(a);
    // No frame has run since the stop, so this shows the routine is destroyed at once and not at
    // the next step.
    EXPECT_TRUE(aGone);
    EXPECT_FALSE(engine().routines().running(a));
    events.clear();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"b", "o"}));
    walker->stopAllRoutines();
    EXPECT_TRUE(bGone);
    EXPECT_FALSE(otherGone);
    EXPECT_EQ(engine().routines().count(), 1u);

    eng::RoutineId self;
    events.clear();
    self = walker->startRoutine(walker->stopsItself(&self));
    frames(3);
    // "a" is noted on starting. The first frame resumes the older "o" and then "b", and the other
    // two frames give only "o", since the stopped routine is not resumed from its second wait.
    EXPECT_EQ(events, (std::vector<std::string>{"a", "o", "b", "o", "o"}));
    EXPECT_FALSE(engine().routines().running(self));
}

TEST_F(RoutineTest, DestroyedComponentsRoutinesAreDestroyedNeverResumed) {
    bool gone = false, sleeperGone = false;
    walker->startRoutine(walker->forever("w", &gone));
    auto* sleeper = make("sleeper");
    auto* sleeping = sleeper->addComponent<Walker>();
    sleeping->startRoutine(sleeping->forever("s", &sleeperGone));
    sleeper->setActive(false);  // deactivation is not destruction
    frames(2);
    engine().destroy(walker);
    frames(1);  // still there for the rest of this frame
    // Drops what was noted up to the end of the frame in which the walker was destroyed, so the
    // counts below cover only the three frames after it.
    events.clear();
    frames(3);
    EXPECT_TRUE(gone);
    EXPECT_EQ(std::count(events.begin(), events.end(), "w"), 0);
    // One note per frame from the inactive object: its routine goes on running until the object
    // itself is destroyed.
    EXPECT_EQ(std::count(events.begin(), events.end(), "s"), 3);
    EXPECT_FALSE(sleeperGone);
    engine().destroy(sleeper);
    frames(2);
    EXPECT_TRUE(sleeperGone);
    EXPECT_EQ(engine().routines().count(), 0u);
}

}  // namespace
