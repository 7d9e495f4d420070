// The tween service: values over time, loops, delays, time scale,
// completion, killing by target, destroyed targets and callbacks that
// change the set of tweens while it is being walked.
#include "engine/timing/tween_service.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/support/test_engine.h"
#include "tests/timing/log_levels.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;

// Checks the tween service mostly by ticking it by hand with chosen steps, so that expected values
// follow from elapsed time over duration; the tests of time scale and of deferred destruction run
// whole engine frames instead. Setters and completion callbacks write to the tests' local
// variables, which the checks then read, so a local must outlive the tween that writes to it.
// Arrival sits at the far end of completion messages and records what reaches it through the names
// it binds.
class Arrival final : public eng::Component {
    ENG_COMPONENT(Arrival)
public:
    void arrived() { ++arrivals; }
    void arrivedWith(const std::string& what) { notes.push_back(what); }
    int arrivals = 0;
    std::vector<std::string> notes;
};

ENG_REGISTER(Arrival)
void Arrival::bind(eng::Binder<Arrival>& b) { b.op("Arrived", &Arrival::arrived).op("Note", &Arrival::arrivedWith); }

class TweenTest : public test::EngineFixture {
protected:
    eng::TweenService& tweens() { return engine().tweens(); }
    // Ticks the service alone, with the same time scaled and unscaled.
    void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) tweens().tick(dt, dt);
    }
    // Writes each value into out, held by reference: the float must live until the tween has ended
    // or been killed. Without a target the tween belongs to obj, so killAll(*obj) takes it in as
    // well.
    Tween floatTween(float& out, float from, float to, float seconds, eng::Object* target = nullptr) {
        return tweens().value(target ? *target : static_cast<eng::Object&>(*obj), from, to, seconds,
                              [&out](float v) { out = v; });
    }
    void SetUp() override {
        EngineFixture::SetUp();
        obj = make("mover");
    }
    eng::GameObject* obj = nullptr;
};

TEST_F(TweenTest, MovesThroughTheEaseAndCompletesOnce) {
    int done = 0;
    // Linear from 0 to 40 over 1 s: 0.25 s gives 10, 0.5 s gives 20, and the last step reaches 1.1
    // s, where progress stops at 1.
    Tween t = tweens().moveLocal(obj->transform(), {0, 40, 0}, 1.0f).ease(Ease::Linear).onComplete([&] { ++done; });
    EXPECT_TRUE(t.active());
    EXPECT_TRUE(tweens().isTweening(*obj));
    tick(0.25f);
    EXPECT_NEAR(obj->transform().localPosition().y, 10.0f, 1e-4f);
    tick(0.25f);
    EXPECT_NEAR(obj->transform().localPosition().y, 20.0f, 1e-4f);
    tick(0.6f);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 40.0f);  // lands exactly, not past
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(tweens().isTweening(*obj));
    tick(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEaseParametersApply) {
    float plain = 0, stiff = 0;
    floatTween(plain, 0, 1, 1.0f);
    floatTween(stiff, 0, 1, 1.0f).ease(Ease::OutBack, {4.0f, 0});
    tick(0.5f);
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75; a linear default would give 0.5.
    EXPECT_NEAR(plain, 0.75f, 1e-5f);
    EXPECT_NEAR(stiff, eng::evaluateEase(Ease::OutBack, 0.5f, {4.0f, 0}), 1e-5f);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float at;        // seconds after the start (duration 1, linear 0 -> 10)
    float expected;  // value then
    bool active;     // still running then
};

TEST_F(TweenTest, LoopsRestartOrPingPongForTheirCount) {
    // Counted from 0, odd cycles run backwards under ping-pong. At 7.25 s the cycle is 7, so
    // ping-pong gives 10 - 2.5 = 7.5 and restart gives 2.5. A finished tween keeps the end of its
    // last cycle: 0 after two ping-pong cycles, 10 after three.
    const LoopCase cases[] = {
        {"restart 2, second cycle", 2, LoopType::Restart, 1.25f, 2.5f, true},
        {"restart 2, ended", 2, LoopType::Restart, 2.5f, 10.0f, false},
        {"ping-pong 2, on the way back", 2, LoopType::PingPong, 1.25f, 7.5f, true},
        {"ping-pong 2, ends at the start", 2, LoopType::PingPong, 2.5f, 0.0f, false},
        {"ping-pong 3, ends at the end", 3, LoopType::PingPong, 3.5f, 10.0f, false},
        {"ping-pong 3, third cycle", 3, LoopType::PingPong, 2.25f, 2.5f, true},
        {"for ever restart", Tween::kForever, LoopType::Restart, 7.25f, 2.5f, true},
        {"for ever ping-pong", Tween::kForever, LoopType::PingPong, 7.25f, 7.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside 0 to 10, so a setter that never ran cannot pass for one that ended at 0.
        float v = -1;
        int done = 0;
        Tween t = floatTween(v, 0, 10, 1.0f).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] { ++done; });
        // Quarter seconds are exact in binary, so the steps add up without drift: 1.25 s is 5
        // ticks, 7.25 s is 29.
        tick(0.25f, int(std::lround(c.at / 0.25f)));
        EXPECT_NEAR(v, c.expected, 1e-3f);
        EXPECT_EQ(t.active(), c.active);
        EXPECT_EQ(done, c.active ? 0 : 1);
        // The endless cases are still running here and hold references to v and done, which go out
        // of scope with this pass.
        t.kill();
    }
}

TEST_F(TweenTest, DelayHoldsTheSetterAndTheStartValueIsReadAfterIt) {
    int calls = 0;
    float v = 0;
    // 0.4 s is inside the delay, so there is no call; 0.55 s leaves 0.05 s, which counts toward
    // the tween instead of being lost.
    tweens().value(*obj, 0.0f, 1.0f, 1.0f, [&](float x) { ++calls, v = x; }).ease(Ease::Linear).delay(0.5f);
    tick(0.2f, 2);
    EXPECT_EQ(calls, 0);
    tick(0.15f);  // 0.05 s past the delay
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(v, 0.05f, 1e-4f);

    // A chained move carries on from where the first one ended.
    tweens().moveLocalX(obj->transform(), 10, 1.0f).ease(Ease::Linear);
    // Both moves are made while x is 0. Had the start been read then, x would be 10 at 1.5 s; read
    // after the delay it is 10, and half way from there to 20 is 15.
    tweens().moveLocalX(obj->transform(), 20, 1.0f).ease(Ease::Linear).delay(1.0f);
    tick(1.0f);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 10.0f);
    tick(0.5f);
    EXPECT_NEAR(obj->transform().localPosition().x, 15.0f, 1e-4f);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    floatTween(scaled, 0, 1, 0.5f);
    floatTween(unscaled, 0, 1, 0.5f).ignoreTimeScale();
    engine().time().timeScale = 0;
    frames(60);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    // The stopped tween was held, not dropped: 0.6 s from here covers its whole 0.5 s.
    engine().time().timeScale = 1;
    seconds(0.6f);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, ZeroDurationJumpsToItsEndOnTheNextTick) {
    float v = 0;
    int done = 0;
    floatTween(v, 3, 7, 0.0f).onComplete([&] { ++done; });
    EXPECT_EQ(v, 0.0f);  // nothing before a tick
    // Elapsed over duration would be 0 / 0 here, so the end has to be reached without relying on
    // that division.
    tick(0.0f);
    EXPECT_EQ(v, 7.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CompletionMessageReachesTheReceiverAndUnknownNamesAreLogged) {
    auto* receiver = make("receiver");
    auto* arrival = receiver->addComponent<Arrival>();
    float v = 0;
    floatTween(v, 0, 1, 0.1f).onCompleteMessage(*receiver, "Arrived");
    floatTween(v, 0, 1, 0.1f).onCompleteMessage(*receiver, "Note", std::string("here"));
    floatTween(v, 0, 1, 0.1f).onCompleteMessage(*receiver, "NoSuchThing");
    tick(0.2f);
    EXPECT_EQ(arrival->arrivals, 1);
    EXPECT_EQ(arrival->notes, std::vector<std::string>{"here"});
    EXPECT_TRUE(log.contains("NoSuchThing"));
    // A receiver destroyed before the end: nothing is sent, nothing breaks.
    floatTween(v, 0, 1, 0.1f).onCompleteMessage(*receiver, "Arrived");
    // The tween belongs to obj, so it runs on with its message still due when the receiver is
    // gone.
    engine().destroyImmediate(receiver);
    tick(0.2f);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, KillAllOfATargetWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        auto* other = make("other");
        float a = 0, b = 0, c = 0;
        int done = 0;
        floatTween(a, 0, 10, 1.0f).ease(Ease::Linear).onComplete([&] { ++done; });
        floatTween(b, 0, 20, 1.0f).ease(Ease::Linear).delay(5.0f).onComplete([&] { ++done; });
        floatTween(c, 0, 30, 1.0f, other).ease(Ease::Linear);
        tick(0.5f);
        // Both of obj's tweens count, the delayed one too. c belongs to other and goes on to 0.75
        // of 30, which is 22.5.
        EXPECT_EQ(tweens().killAll(*obj, complete), 2);
        EXPECT_FALSE(tweens().isTweening(*obj));
        EXPECT_TRUE(tweens().isTweening(*other));
        EXPECT_EQ(a, complete ? 10.0f : 5.0f);
        EXPECT_EQ(b, complete ? 20.0f : 0.0f);  // even one still in its delay
        EXPECT_EQ(done, complete ? 2 : 0);
        tick(0.25f);
        EXPECT_NEAR(c, 22.5f, 1e-3f);
        EXPECT_EQ(tweens().killAll(*obj, complete), 0);
        // At the last tick c's tween would be only 0.85 s into its 1 s, so it is the loss of its
        // target that clears it, before c goes out of scope.
        engine().destroyImmediate(other);
        tick(0.1f);
        EXPECT_EQ(tweens().count(), 0u);
    }
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    test::LogLevels levels;
    auto* doomed = make("doomed");
    int done = 0;
    tweens().moveLocal(doomed->transform(), {5, 5, 0}, 1.0f).onComplete([&] { ++done; });
    // Three frames are well inside the half second of delay, so one tween loses its target while
    // running and the other while waiting.
    tweens().scale(doomed->transform(), 2.0f, 1.0f).delay(0.5f);
    frames(3);
    engine().destroy(doomed);
    frames(2);
    EXPECT_EQ(tweens().count(), 0u);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(levels.problems().empty()) << levels.problems().front();
}

TEST_F(TweenTest, CallbacksMayAddAndKillTweensTheirOwnIncluded) {
    float a = 0, b = 0, chained = 0, victim = 0;
    Tween victimTween = floatTween(victim, 0, 1, 1.0f);
    // Declared before it is assigned, because the callback holds the handle by reference and reads
    // it only when the tween ends.
    Tween self;
    self = floatTween(a, 0, 1, 0.1f).onComplete([&] {
        self.kill(true);  // already ending: nothing more happens
        // Must come before killAll, which would otherwise complete this tween and take victim to
        // 1.
        victimTween.kill();
        tweens().killAll(*obj, true);  // completes b at once
        floatTween(chained, 0, 5, 0.1f).ease(Ease::Linear);
    });
    floatTween(b, 0, 2, 1.0f);
    tick(0.2f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_FALSE(victimTween.active());
    EXPECT_EQ(chained, 0.0f);  // added during the tick: moves from the next one
    EXPECT_EQ(tweens().count(), 1u);
    tick(0.05f);
    EXPECT_NEAR(chained, 2.5f, 1e-4f);
    EXPECT_LT(victim, 1.0f);

    // A setter that kills its own tween and starts another.
    float spawned = 0;
    Tween killer;
    killer = tweens().value(*obj, 0.0f, 1.0f, 1.0f, [&](float) {
        killer.kill();
        floatTween(spawned, 0, 1, 0.0f);
    });
    // The first tick calls the setter, which kills its tween and adds one of zero length; the
    // second tick takes spawned to 1.
    tick(0.1f, 3);
    EXPECT_EQ(spawned, 1.0f);
    EXPECT_FALSE(killer.active());
}

TEST_F(TweenTest, HandlesStayValidAsTweensAreAddedAndEnded) {
    float first = 0;
    Tween t = floatTween(first, 0, 1, 1.0f);
    // Sized once and never grown, since the tweens keep references to its elements.
    std::vector<float> values(2000, 0.0f);
    std::vector<Tween> others;
    for (auto& v : values) others.push_back(floatTween(v, 0, 1, 5.0f));
    tick(0.1f);
    t.ease(Ease::Linear);
    for (std::size_t i = 0; i < others.size(); i += 2) others[i].kill();
    tick(0.1f);  // compaction moves records about
    t.loops(2, LoopType::PingPong);
    EXPECT_TRUE(t.active());
    tick(0.3f);
    // 0.5 s in all, linear, gives 0.5. Had ease() missed its record after so many were added, the
    // default out-quad would give 0.75.
    EXPECT_NEAR(first, 0.5f, 1e-4f);
    EXPECT_TRUE(others[1].active());
    EXPECT_FALSE(others[0].active());
    t.kill();
    EXPECT_FALSE(t.active());
    EXPECT_TRUE(others[1].active());
    Tween none;
    none.ease(Ease::InBack).delay(1).kill();  // a default handle does nothing
    EXPECT_FALSE(none);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
    auto& tr = obj->transform();
    tr.setLocalPosition({1, 2, 0});
    tweens().punchScale(tr, {0.5f, 0.5f, 0}, 0.5f, 6, 0.5f);
    tweens().shakePosition(tr, 0.5f, {3, 2, 0}, 12);
    float maxScale = 1, maxDx = 0;
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        tick(1.0f / 60);
        maxScale = std::max(maxScale, tr.localScale().x);
        float dx = std::abs(tr.localPosition().x - 1);
        maxDx = std::max(maxDx, dx);
        moved = moved || dx > 0.1f;
        EXPECT_LE(std::abs(tr.localPosition().y - 2), 2.0f + 1e-4f);
        EXPECT_FLOAT_EQ(tr.localPosition().z, 0.0f);
    }
    // Thirty steps of 1/60 can add up to just under 0.5 s, so one more step makes sure that both
    // have ended.
    tick(0.1f);
    EXPECT_GT(maxScale, 1.3f);
    EXPECT_TRUE(moved);
    EXPECT_LE(maxDx, 3.0f + 1e-4f);
    // Compared exactly: the end has to restore the start values themselves, with no remainder of
    // the swing.
    EXPECT_EQ(tr.localScale(), glm::vec3(1));
    EXPECT_EQ(tr.localPosition(), glm::vec3(1, 2, 0));
}

TEST_F(TweenTest, RotationAndValueShorthandsReachTheirEnds) {
    auto& tr = obj->transform();
    tweens().rotateZ(tr, 90, 0.5f);
    glm::vec2 v2(0);
    eng::Color col;
    tweens().value(*obj, glm::vec2(0), glm::vec2(4, 8), 0.5f, [&](glm::vec2 v) { v2 = v; });
    tweens().value(*obj, eng::Color::white(), eng::Color::clear(), 0.5f, [&](eng::Color c) { col = c; });
    float fromGetter = 0, source = 3;
    tweens()
        .to<float>(
            *obj, [&] { return source; }, [&](float f) { fromGetter = f; }, 9.0f, 1.0f)
        .ease(Ease::Linear)
        .from(5.0f);
    tick(0.5f);
    EXPECT_NEAR(tr.localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(v2, glm::vec2(4, 8));
    EXPECT_EQ(col, eng::Color::clear());
    // Half way from 5 to 9 is 7; from the getter's 3 it would be 6.
    EXPECT_NEAR(fromGetter, 7.0f, 1e-4f);  // from() replaces the getter's start
}

}  // namespace
