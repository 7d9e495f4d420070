// Easing curves: ends, known midpoints, symmetry of the in-out forms,
// overshoot where it belongs and nowhere else.
#include "engine/timing/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using eng::Ease;
using eng::evaluateEase;

// Checks the easing functions by sampling them over 0 to 1 and comparing the results with exact
// ends, tabled values and each other. The helpers pick which curves a rule applies to, and
// sampleRange() reduces a curve to its lowest and highest sample for the overshoot tests. Loops
// that count up to and including kSamples visit 1001 points, so both ends are sampled.
constexpr int kSamples = 1000;

// Punch is left out because it finishes at 0, not 1, and would fail the shared end checks; it has
// its own test below.
std::vector<Ease> allEasesButPunch() {
    std::vector<Ease> out;
    for (int i = 0; i < eng::kEaseCount; ++i)
        if (Ease(i) != Ease::Punch) out.push_back(Ease(i));
    return out;
}

std::vector<Ease> inOutEases() {
    return {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,   Ease::InOutQuint,
            Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
}

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutJumpsAtTheEnds) {
    for (Ease e : allEasesButPunch()) {
        SCOPED_TRACE(std::string(eng::easeName(e)));
        // Exact comparison is meant here: the ends must be 0 and 1 to the last bit, and times
        // outside 0 to 1 must give the same end values.
        EXPECT_EQ(evaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(e, 1.0f), 1.0f);
        EXPECT_EQ(evaluateEase(e, -0.5f), 0.0f);
        EXPECT_EQ(evaluateEase(e, 1.5f), 1.0f);
        // The formulas themselves land on the ends: no visible jump there.
        EXPECT_NEAR(evaluateEase(e, 1e-5f), 0.0f, 0.01f);
        EXPECT_NEAR(evaluateEase(e, 1 - 1e-5f), 1.0f, 0.01f);
    }
}

struct Midpoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownValues) {
    // Most rows can be worked by hand. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutCubic at
    // 0.75 is 1 - 0.5 * 0.5 * 0.5 / 2 = 0.9375.
    const Midpoint cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.292893f},    {Ease::OutSine, 0.5f, 0.707107f},   {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.133975f},    {Ease::OutCirc, 0.5f, 0.866025f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(eng::easeName(c.ease)));
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
    // The in-out curves join their two halves at the middle, so each must pass through one half
    // there, Back and Elastic included.
    for (Ease e : inOutEases()) EXPECT_NEAR(evaluateEase(e, 0.5f), 0.5f, 1e-5f) << eng::easeName(e);
    EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

TEST(Ease, InOutFormsArePointSymmetricAboutTheMiddle) {
    for (Ease e : inOutEases()) {
        SCOPED_TRACE(std::string(eng::easeName(e)));
        for (int i = 0; i <= kSamples; ++i) {
            float t = float(i) / kSamples;
            // Turning the curve half a turn about (0.5, 0.5) must leave it unchanged: InOutQuad
            // gives 0.125 at 0.25, so it must give 0.875 at 0.75.
            EXPECT_NEAR(evaluateEase(e, 1 - t), 1 - evaluateEase(e, t), 2e-4f) << "t=" << t;
        }
    }
}

TEST(Ease, OutFormsMirrorTheInForms) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart},   {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},     {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
        {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(std::string(eng::easeName(in)));
        // A stride of 7 keeps the run short and takes in many different fractions. The last sample
        // is 994, so t = 1 is not reached here; the first test covers the ends.
        for (int i = 0; i <= kSamples; i += 7) {
            float t = float(i) / kSamples;
            // For example InQuad at 0.25 is 0.0625, so OutQuad at 0.75 must be 0.9375.
            EXPECT_NEAR(evaluateEase(out, t), 1 - evaluateEase(in, 1 - t), 2e-4f) << "t=" << t;
        }
    }
}

struct Range {
    // The bounds start inverted so that the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
};
Range sampleRange(Ease e, eng::EaseParams p) {
    Range r;
    for (int i = 0; i <= kSamples; ++i) {
        float v = evaluateEase(e, float(i) / kSamples, p);
        r.lo = std::min(r.lo, v);
        r.hi = std::max(r.hi, v);
    }
    return r;
}
// Uses the curve's own default parameters, which gives the baseline that explicit parameters are
// compared with.
Range sampleRange(Ease e) { return sampleRange(e, eng::defaultEaseParams(e)); }

TEST(Ease, BackAndElasticOvershootWhereTheyShould) {
    EXPECT_LT(sampleRange(Ease::InBack).lo, -0.05f);
    // The two bounds on the peak pin the default overshoot between 5 and 20 percent past the end.
    EXPECT_LT(sampleRange(Ease::OutBack).hi, 1.2f);
    EXPECT_GT(sampleRange(Ease::OutBack).hi, 1.05f);
    EXPECT_GE(sampleRange(Ease::OutBack).lo, 0.0f);
    auto inOut = sampleRange(Ease::InOutBack);
    EXPECT_LT(inOut.lo, -0.05f);
    EXPECT_GT(inOut.hi, 1.05f);
    // More overshoot asked, more given.
    EXPECT_GT(sampleRange(Ease::OutBack, {3.0f, 0}).hi, sampleRange(Ease::OutBack).hi);
    EXPECT_GT(sampleRange(Ease::OutElastic).hi, 1.1f);
    EXPECT_LT(sampleRange(Ease::InElastic).lo, -0.1f);
}

TEST(Ease, MonotoneCurvesAndBounceStayWithinZeroAndOne) {
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::InQuad, Ease::OutQuint, Ease::InOutExpo,
                   Ease::InOutCirc, Ease::OutSine}) {
        auto r = sampleRange(e);
        EXPECT_GE(r.lo, 0.0f) << eng::easeName(e);
        EXPECT_LE(r.hi, 1.0f) << eng::easeName(e);
    }
    // Bounce really bounces: it comes back down on the way up.
    int turns = 0;
    // The starting values stand for the curve at t = 0, taken as rising, so a fall in the very
    // first step would count as a turn.
    float prev = 0, prevSlope = 1;
    for (int i = 1; i <= kSamples; ++i) {
        float v = evaluateEase(Ease::OutBounce, float(i) / kSamples);
        float slope = v - prev;
        // Counts only the change from rising or flat to falling, so a long descent is one turn.
        // OutBounce reaches 1 three times before the end and drops after each, which makes three.
        if (slope < 0 && prevSlope >= 0) ++turns;
        prev = v;
        prevSlope = slope;
    }
    EXPECT_EQ(turns, 3);
}

TEST(Ease, PunchSwingsAndReturnsToStart) {
    EXPECT_EQ(evaluateEase(Ease::Punch, 0.0f), 0.0f);
    EXPECT_EQ(evaluateEase(Ease::Punch, 1.0f), 0.0f);
    auto r = sampleRange(Ease::Punch);
    EXPECT_GT(r.hi, 0.8f);
    EXPECT_LT(r.lo, -0.5f);  // elasticity 1 swings back as far
    // Keeps the default vibrato and changes only the elasticity, so the missing back swing can be
    // put down to that one parameter.
    auto stiff = sampleRange(Ease::Punch, {eng::kPunchVibrato, 0.0f});
    EXPECT_GE(stiff.lo, 0.0f);  // elasticity 0 never passes the start
    // The swing fades: late peaks are lower than early ones.
    EXPECT_LT(std::abs(eng::punchCurve(0.925f, 10, 1)), std::abs(eng::punchCurve(0.025f, 10, 1)));
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreNone) {
    // Runs over the whole enum, Punch included, so a new curve without a name of its own fails
    // here.
    for (int i = 0; i < eng::kEaseCount; ++i) EXPECT_EQ(eng::easeFromName(eng::easeName(Ease(i))), Ease(i));
    EXPECT_FALSE(eng::easeFromName("OutSomething").has_value());
}

}  // namespace
