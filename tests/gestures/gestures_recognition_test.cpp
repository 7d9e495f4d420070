// Taps, drags, swipes and pinches from injected fingers, at and just past
// their thresholds, and their mouse forms.
#include "tests/gestures/gestures_fixture.h"

#include <numeric>

namespace {

using eng::GesturePhase;
namespace gesture = eng::gesture;

// Feeds touches, mouse and wheel input into the engine frame by frame and checks the gesture
// events that the fixture's listener has collected. Input is set first and then a frame is run,
// because the events are read after the engine has stepped. Two parameterised suites cover one
// finger and two fingers near the thresholds; the plain tests cover event order, screen scaling,
// the handover from drag to pinch and the mouse forms. The event lists grow for the whole test, so
// counts and the last entry refer to everything since its start.
class GesturesRecognition : public test::GesturesFixture {};

// One finger: down at `from`, moved to `to` over `moveFrames` frames, held
// `holdFrames` more, then lifted (frames are 1/60 s).
struct OneFingerCase {
    // Becomes the last part of the generated test name, so it must be unique in the suite and hold
    // only letters, digits or underscores.
    const char* name;
    glm::vec2 move;  // pixels from the start
    // Zero skips the slide, so the finger never moves.
    int moveFrames;
    int holdFrames;
    int taps, swipes;
    // Independent of swipes: a fast flick is expected to give both a drag and a swipe.
    bool drags;
};

// Takes its engine and event lists from the gestures fixture and its numbers from one case of the
// table below.
class GesturesOneFinger : public test::GesturesFixture, public ::testing::WithParamInterface<OneFingerCase> {};

// The slop is measured along the diagonal: a move of (14, 14) is about 19.8 px and still a tap,
// while (15, 15) is about 21.2 px and a drag. A swipe needs both length and speed at the lift: 120
// px in 10 frames passes, 55 px in 4 is too short, 100 px in 48 is too slow, and 120 px followed
// by 30 frames of rest no longer counts.
TEST_P(GesturesOneFinger, RecognisedOnlyWithinThresholds) {
    const OneFingerCase& c = GetParam();
    const glm::vec2 start{300, 300};
    input().touchDown(3, start);
    frames(1);
    if (c.moveFrames > 0) slide(3, start, start + c.move, c.moveFrames);
    frames(c.holdFrames);
    // Lifts exactly where the slide ended, so the lift itself adds no movement.
    input().touchUp(3, start + c.move);
    frames(1);
    EXPECT_EQ(int(taps.size()), c.taps);
    EXPECT_EQ(int(swipes.size()), c.swipes);
    EXPECT_EQ(!drags.empty(), c.drags);
    if (c.drags) {
        EXPECT_EQ(drags.front().phase, GesturePhase::Started);
        EXPECT_EQ(drags.back().phase, GesturePhase::Ended);
        EXPECT_EQ(drags.back().screenPosition, start + c.move);
        // The start is where the finger came down, not where it left the slop.
        EXPECT_EQ(drags.front().startPosition, start);
    }
    if (c.swipes) {
        EXPECT_NEAR(swipes[0].direction.x, glm::normalize(c.move).x, 1e-4f);
        EXPECT_NEAR(swipes[0].direction.y, glm::normalize(c.move).y, 1e-4f);
        // The slowest speed that can still cover the minimum distance within the swipe window.
        EXPECT_GT(swipes[0].velocity, gesture::kSwipeMinPixels / gesture::kSwipeWindowSeconds);
    }
    if (c.taps) {
        EXPECT_EQ(taps[0].fingerId, 3);
    }
}

// The frame the finger comes down counts as its start: a hold of 28 frames
// and a lift frame end 29/60 s after it.
INSTANTIATE_TEST_SUITE_P(Thresholds, GesturesOneFinger,
                         ::testing::Values(OneFingerCase{"QuickTap", {0, 0}, 0, 5, 1, 0, false},
                                           OneFingerCase{"TapJustInTime", {0, 0}, 0, 28, 1, 0, false},
                                           OneFingerCase{"HeldTooLongForATap", {0, 0}, 0, 32, 0, 0, false},
                                           OneFingerCase{"WobbleWithinSlop", {14, 14}, 4, 2, 1, 0, false},
                                           OneFingerCase{"WobblePastSlopDrags", {15, 15}, 4, 2, 0, 0, true},
                                           OneFingerCase{"FastFlickSwipes", {0, 120}, 10, 0, 0, 1, true},
                                           OneFingerCase{"FlickTooShort", {-55, 0}, 4, 0, 0, 0, true},
                                           OneFingerCase{"MoveTooSlowForASwipe", {100, 0}, 48, 0, 0, 0, true},
                                           OneFingerCase{"LongFastMoveSwipes", {200, 0}, 20, 0, 0, 1, true},
                                           OneFingerCase{"SwipeThenRestDoesNot", {120, 0}, 6, 30, 0, 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GesturesRecognition, DragReportsStartUpdatesAndEndWithTheFingerPosition) {
    input().touchDown(0, {100, 100});
    frames(1);
    // Steps of 20 px. The first, at 120, is not yet past the slop; the second, at 140, is and
    // starts the drag.
    slide(0, {100, 100}, {200, 100}, 5);
    input().touchUp(0, {200, 100});
    frames(1);
    ASSERT_GE(drags.size(), 3u);
    EXPECT_EQ(drags[0].phase, GesturePhase::Started);
    EXPECT_EQ(drags[0].screenPosition, glm::vec2(140, 100));  // first frame past the slop
    // Written as i + 1 < size to leave out the last event without subtracting from an unsigned
    // size.
    for (std::size_t i = 1; i + 1 < drags.size(); ++i) EXPECT_EQ(drags[i].phase, GesturePhase::Updated);
    EXPECT_EQ(drags.back().phase, GesturePhase::Ended);
    float travelled = 0;
    for (auto& d : drags) travelled += d.delta.x;
    // The deltas add up to the whole path from 100 to 200, so the movement made inside the slop is
    // not lost when the drag starts.
    EXPECT_FLOAT_EQ(travelled, 100.0f);
    // Pins the numeric values of the phases, so renumbering the enum fails here.
    EXPECT_EQ(int(drags[0].phase), 1);
    EXPECT_EQ(int(drags.back().phase), 3);
}

TEST_F(GesturesRecognition, ThresholdsScaleWithTheScreen) {
    // Twice the default 1280 by 720. Input and the main view each hold a screen size, so both are
    // set to agree.
    input().setScreenSize({2560, 1440});
    engine().mainView().screenSize = {2560, 1440};
    input().touchDown(0, {500, 500});
    frames(1);
    slide(0, {500, 500}, {530, 500}, 3);  // 30 px: within a doubled slop
    input().touchUp(0, {530, 500});
    frames(1);
    // On the default screen 30 px would be a drag; here it stays a tap.
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_TRUE(drags.empty());
}

struct PinchCase {
    const char* name;
    glm::vec2 moveA, moveB;  // each finger's move, pixels
    bool pinches;
    // Final distance minus starting distance. The fingers start 200 px apart, so "Apart" ends at
    // 260 and gives 60, and "Together" ends at 120 and gives -80.
    float totalDelta;
};

class GesturesTwoFingers : public test::GesturesFixture, public ::testing::WithParamInterface<PinchCase> {};

// What counts is the change in distance, not the movement: two fingers going 90 px the same way do
// not pinch, while one still finger and one moving 50 px do.
TEST_P(GesturesTwoFingers, PinchOnlyWhenTheDistanceChangesEnough) {
    const PinchCase& c = GetParam();
    const glm::vec2 a{500, 360}, b{700, 360};
    input().touchDown(1, a);
    input().touchDown(2, b);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        // Both fingers move before the frame runs. With a frame between them, the parallel case
        // would briefly change the distance.
        input().touchMove(1, a + c.moveA * (i / 6.0f));
        input().touchMove(2, b + c.moveB * (i / 6.0f));
        frames(1);
    }
    input().touchUp(1, a + c.moveA);
    input().touchUp(2, b + c.moveB);
    frames(1);
    if (!c.pinches) {
        EXPECT_TRUE(pinches.empty());
        return;
    }
    ASSERT_GE(pinches.size(), 2u);
    EXPECT_EQ(pinches.front().phase, GesturePhase::Started);
    EXPECT_EQ(pinches.back().phase, GesturePhase::Ended);
    float total = 0;
    for (auto& p : pinches) total += p.delta;
    // The sum covers the full change, including the part made before the pinch was recognised.
    EXPECT_NEAR(total, c.totalDelta, 1e-3f);
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(swipes.empty());
}

INSTANTIATE_TEST_SUITE_P(Pinches, GesturesTwoFingers,
                         ::testing::Values(PinchCase{"Apart", {-30, 0}, {30, 0}, true, 60},
                                           PinchCase{"Together", {40, 0}, {-40, 0}, true, -80},
                                           PinchCase{"OneFingerStill", {0, 0}, {50, 0}, true, 50},
                                           PinchCase{"TooLittle", {-5, 0}, {5, 0}, false, 0},
                                           PinchCase{"MovingTogetherInParallel", {0, 90}, {0, 90}, false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// A finger that is already dragging loses its drag once a second finger turns the touch into a
// pinch, and it stays out of play until it is lifted.
TEST_F(GesturesRecognition, APinchEndsTheFingersDragsAndTheirTaps) {
    input().touchDown(1, {500, 360});
    frames(1);
    slide(1, {500, 360}, {440, 360}, 3);  // a drag under way
    ASSERT_FALSE(drags.empty());
    // Without a drag still running, the Ended check after the pinch would prove nothing.
    ASSERT_NE(drags.back().phase, GesturePhase::Ended);
    input().touchDown(2, {700, 360});
    frames(1);
    slide(2, {700, 360}, {760, 360}, 3);
    ASSERT_FALSE(pinches.empty());
    EXPECT_EQ(drags.back().phase, GesturePhase::Ended);
    input().touchUp(2, {760, 360});
    frames(1);
    // Lifting one of the two fingers is enough to end the pinch.
    EXPECT_EQ(pinches.back().phase, GesturePhase::Ended);
    // The finger left behind neither drags on nor taps.
    const std::size_t dragCount = drags.size();
    // 70 px is well past the slop, so a fresh finger would start a drag here.
    slide(1, {440, 360}, {370, 360}, 3);
    input().touchUp(1, {370, 360});
    frames(1);
    EXPECT_EQ(drags.size(), dragCount);
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(swipes.empty());
}

TEST_F(GesturesRecognition, TheMouseIsOneFinger) {
    input().mouseDown({640, 360});
    frames(1);
    input().mouseUp({640, 360});
    frames(1);
    ASSERT_EQ(taps.size(), 1u);
    // The click carries the mouse's own finger id, so listeners can tell it from a touch.
    EXPECT_EQ(taps[0].fingerId, gesture::kMouseFingerId);
    input().mouseDown({100, 100});
    frames(1);
    for (int i = 1; i <= 5; ++i) {
        // 30 px a frame, 150 px in five frames: far and fast enough for a swipe at the release.
        input().mouseMove({100 + 30.0f * i, 100});
        frames(1);
    }
    input().mouseUp({250, 100});
    frames(1);
    // One in total, so the earlier click did not count as a swipe.
    EXPECT_EQ(swipes.size(), 1u);
    EXPECT_EQ(drags.back().phase, GesturePhase::Ended);
}

TEST_F(GesturesRecognition, TheWheelPinchesAndEndsWhenItRests) {
    input().mouseMove({640, 360});
    input().mouseWheel(1);
    frames(1);
    input().mouseWheel(2);
    frames(1);
    input().mouseWheel(-1);
    frames(1);
    ASSERT_EQ(pinches.size(), 3u);
    EXPECT_EQ(pinches[0].phase, GesturePhase::Started);
    // A frame's delta is its wheel steps times kWheelPinchPixels, and the sign follows the wheel's
    // direction.
    EXPECT_FLOAT_EQ(pinches[0].delta, gesture::kWheelPinchPixels);
    EXPECT_FLOAT_EQ(pinches[1].delta, 2 * gesture::kWheelPinchPixels);
    EXPECT_FLOAT_EQ(pinches[2].delta, -gesture::kWheelPinchPixels);
    // The idle time in frames at 60 a second; the 2 extra make up for the rounding down and for
    // the frame in which the wait runs out.
    frames(int(gesture::kWheelPinchIdleSeconds * 60) + 2);
    // Resting adds one Ended event, not one for each idle frame.
    ASSERT_EQ(pinches.size(), 4u);
    EXPECT_EQ(pinches[3].phase, GesturePhase::Ended);
}

TEST_F(GesturesRecognition, LeftCtrlAndADragPinchAboutThePressPoint) {
    // Pressed before the mouse button, so that the press begins a pinch and not a drag.
    input().keyDown(gesture::kPinchModifierKey);
    input().mouseDown({640, 360});
    frames(1);
    for (int i = 1; i <= 5; ++i) {
        input().mouseMove({640 + 10.0f * i, 360});
        frames(1);
    }
    input().mouseUp({690, 360});
    frames(1);
    ASSERT_GE(pinches.size(), 2u);
    float total = 0;
    for (auto& p : pinches) total += p.delta;
    EXPECT_FLOAT_EQ(total, 100.0f);  // the mirrored finger doubles the distance
    EXPECT_EQ(pinches.back().phase, GesturePhase::Ended);
    // The second finger mirrors the mouse about the press point: with the mouse at 690 it is at
    // 590, and the middle stays at 640.
    EXPECT_EQ(pinches.front().center, glm::vec2(640, 360));
    EXPECT_TRUE(drags.empty());
    EXPECT_TRUE(taps.empty());
}

}  // namespace
