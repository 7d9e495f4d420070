// The shared utilities: range mapping, rounded float comparisons (ties to
// even), dragging on the plane z = 0 with its locks, the shake and the
// pointer axes.
#include "game/state/util.h"
#include "game/state/extension_methods.h"
#include "game/state/floating_point_extensions.h"
#include "game/state/helper.h"
#include "tests/support/test_engine.h"

#include <cmath>

namespace {

using game::FloatingPointExtensions;

// Checks the small helpers that game code shares, from pure arithmetic to those that need a
// running engine. Remap and the float comparisons are called directly with tables of cases, where
// each row is one rule or edge. Dragging, shaking and the pointer axes run on an engine fixture,
// since they depend on its main view, its frames and its input. Messages that are logged once need
// the once-memory cleared before a test can wait for them.
TEST(Remap, MapsLinearlyWithoutClamping) {
    struct Case {
        float value, from1, to1, from2, to2, expected;
    };
    // The result is from2 + (value - from1) / (to1 - from1) * (to2 - from2). For 2 on 10..0 that
    // is -8 / -10 = 0.8 of the way, so a reversed range needs no special case.
    const Case cases[] = {
        {5, 0, 10, 100, 200, 150}, {15, 0, 10, 100, 200, 250},  // beyond the range: no clamping
        {-5, 0, 10, 100, 200, 50}, {2, 10, 0, 0, 1, 0.8f},      // a reversed first range
        {0.5f, 0, 1, 10, -10, 0},                               // a reversed second range
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::ExtensionMethods::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected)
            << c.value << " from " << c.from1 << ".." << c.to1 << " onto " << c.from2 << ".." << c.to2;
}

TEST(Remap, AnEmptyRangeGivesTheTargetStartAndSaysSo) {
    eng::LogCapture log;
    // The warning is given once, so without this an earlier use could have spent it and the check
    // below would fail.
    eng::Log::get().resetOnce();
    // from1 equals to1, which would divide by zero; the answer is from2, here 7.
    EXPECT_FLOAT_EQ(game::ExtensionMethods::Remap(3, 2, 2, 7, 9), 7);
    EXPECT_TRUE(log.contains("no width"));
}

TEST(FloatComparisons, RoundTheDifferenceAtThePrecision) {
    struct Case {
        float a, b;
        int precision;
        bool lt, le, gt, ge, eq;
    };
    // Each comparison rounds a - b to the given decimals and then looks at its sign. 1.004 - 1
    // becomes 0.00, so the two count as equal and both "or equal" forms hold; 0.994 - 1 becomes
    // -0.01, so a is less.
    const Case cases[] = {
        {1.004f, 1.0f, 2, false, true, false, true, true},   // below half a hundredth: equal
        {1.006f, 1.0f, 2, false, false, true, true, false},  // above it: greater
        {0.996f, 1.0f, 2, false, true, false, true, true},   {0.994f, 1.0f, 2, true, true, false, false, false},
        {1.5f, 1.0f, 0, false, true, false, true, true},   // a tie rounds to the even 0
        {1.0f, 1.5f, 0, false, true, false, true, true},   // ... from below as well
        {2.5f, 1.0f, 0, false, false, true, true, false},  // 1.5 rounds to 2
        {1.00004f, 1.0f, 4, false, true, false, true, true}, {1.0002f, 1.0f, 4, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " at " << c.precision);
        EXPECT_EQ(FloatingPointExtensions::LessThan(c.a, c.b, c.precision), c.lt);
        EXPECT_EQ(FloatingPointExtensions::LessThanOrEqualTo(c.a, c.b, c.precision), c.le);
        EXPECT_EQ(FloatingPointExtensions::GreaterThan(c.a, c.b, c.precision), c.gt);
        EXPECT_EQ(FloatingPointExtensions::GreaterThanOrEqualTo(c.a, c.b, c.precision), c.ge);
        EXPECT_EQ(FloatingPointExtensions::AlmostEquals(c.a, c.b, c.precision), c.eq);
    }
}

TEST(FloatComparisons, TiesGoToTheEvenDigitAwayFromZeroToo) {
    // 0.125 is exact in binary: at two decimals it rounds down to 0.12, and
    // 0.375 up to 0.38.
    EXPECT_DOUBLE_EQ(FloatingPointExtensions::roundedDifference(0.125f, 0, 2), 0.12);
    EXPECT_DOUBLE_EQ(FloatingPointExtensions::roundedDifference(0.375f, 0, 2), 0.38);
    // The difference is a - b, here -2.5, and the tie goes to the even -2 and not to -3.
    EXPECT_DOUBLE_EQ(FloatingPointExtensions::roundedDifference(0, 2.5f, 0), -2);
}

TEST(FloatComparisons, APrecisionOutOfRangeIsClampedAndLogged) {
    eng::LogCapture log;
    eng::Log::get().resetOnce();
    // With no decimals the difference of 0.4 rounds to 0, so the values are equal.
    EXPECT_TRUE(FloatingPointExtensions::AlmostEquals(1.4f, 1.0f, -3));  // as precision 0
    EXPECT_TRUE(log.contains("precision -3"));
}

class UtilOnTheMainView : public test::EngineFixture {};

TEST_F(UtilOnTheMainView, DragPointsLieOnTheObjectsPlaneWithItsLocks) {
    // The default view: orthographic, 5 units half height, centred on 0.
    eng::GameObject* crate = make("crate");
    // The depth of 3 is deliberate: the points below must still come out at z = 0.
    crate->transform().setPosition({2, 1, 3});
    const glm::vec2 under = engine().mainView().worldToScreen({2, 1, 3});
    const glm::vec2 finger{100, 600};
    const glm::vec3 fingerWorld = engine().mainView().screenToWorld(finger);

    // The first flag keeps the object's y and the second its x, as the two mixed cases below show.
    // With both set the finger has no say.
    const glm::vec3 both = game::Util::GetWorldPos(finger, crate, true, true);
    EXPECT_NEAR(both.x, 2, 1e-4);
    EXPECT_NEAR(both.y, 1, 1e-4);
    EXPECT_FLOAT_EQ(both.z, 0);

    const glm::vec3 free = game::Util::GetWorldPos(finger, crate, false, false);
    EXPECT_NEAR(free.x, fingerWorld.x, 1e-4);
    EXPECT_NEAR(free.y, fingerWorld.y, 1e-4);
    EXPECT_FLOAT_EQ(free.z, 0);

    const glm::vec3 onItsColumn = game::Util::GetWorldPos(finger, crate, false, true);
    EXPECT_NEAR(onItsColumn.x, 2, 1e-4);
    EXPECT_NEAR(onItsColumn.y, fingerWorld.y, 1e-4);
    const glm::vec3 onItsRow = game::Util::GetWorldPos(finger, crate, true, false);
    EXPECT_NEAR(onItsRow.x, fingerWorld.x, 1e-4);
    EXPECT_NEAR(onItsRow.y, 1, 1e-4);
    // Back on the screen the point lies at the crate's height. The tolerance is wider because this
    // is in pixels, not world units.
    EXPECT_NEAR(engine().mainView().worldToScreen(onItsRow).y, under.y, 1e-2);

    // Without an object there is nothing to lock to.
    const glm::vec3 none = game::Util::GetWorldPos(finger, nullptr, true, true);
    EXPECT_NEAR(none.x, fingerWorld.x, 1e-4);
}

TEST_F(UtilOnTheMainView, ShakeMovesOnlyUpAndDownAndEndsWhereItStarted) {
    eng::GameObject* bread = make("bread");
    bread->transform().setLocalPosition({1, 2, 0});
    game::Util::shake(bread);
    // Records the largest swing; without it a shake that never moved would pass the limits in the
    // loop.
    float furthest = 0;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        const glm::vec3 p = bread->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, 1);
        // The swing is measured from the starting height 2 and may reach 10 units either way, with
        // a little room for rounding.
        EXPECT_LE(std::abs(p.y - 2), 10.0f + 1e-3f);
        furthest = std::max(furthest, std::abs(p.y - 2));
    }
    EXPECT_GT(furthest, 0.5f);
    // Time for the shake to run out, after which the height must be exactly the old one again.
    seconds(0.3f);
    EXPECT_FLOAT_EQ(bread->transform().localPosition().y, 2);
    game::Util::shake(nullptr);  // nothing to shake: nothing happens
}

TEST_F(UtilOnTheMainView, MouseAxesFollowThePointer) {
    engine().input().mouseMove({100, 100});
    // The frame makes this the pointer's earlier position, so that the next move counts as a step
    // of 30 across and 20 in height.
    frames(1);
    engine().input().mouseMove({130, 80});
    const float x = engine().input().axis("Mouse X");
    const float y = engine().input().axis("Mouse Y");
    // Rules out that the comparisons below pass merely because both sides are 0.
    EXPECT_NE(x, 0);
    EXPECT_FLOAT_EQ(game::Helper::GetMouseAxis(game::MouseAxis::x), x);
    EXPECT_FLOAT_EQ(game::Helper::GetMouseAxis(game::MouseAxis::y), y);
    // A value that is neither x nor y gives 0.
    EXPECT_FLOAT_EQ(game::Helper::GetMouseAxis(static_cast<game::MouseAxis>(2)), 0);
}

}  // namespace
