// Gesture recognisers: taps, drags, swipes, pinches, finger hover and finger
// motion from the fingers of eng::Input (the mouse is one finger), plus the
// device's tilt and shakes. Components subscribe with themselves (or their
// object) as owner; a subscription is skipped while its owner is inactive or
// disabled and ends when the owner is destroyed.
//
// Thresholds are for small, unsteady fingers of four-year-olds. Distances are
// reference pixels on a 1280x720 screen, scaled by the screen's diagonal.
// With a mouse: the wheel pinches, and so does dragging with Left Ctrl held
// (the second finger mirrors the mouse about the point pressed); both
// fingers then hover over what they pass, so two things can be touched at once.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/subsystem.h"
#include "engine/gestures/gestures_events.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class Input;

namespace gesture {
inline constexpr glm::vec2 kReferenceScreen{1280, 720};
// A tap: down and up within this time, never further than the slop from
// where the finger came down. A finger that wanders past the slop drags.
inline constexpr float kTapMaxSeconds = 0.5f;
inline constexpr float kTapSlopPixels = 20.0f;
inline constexpr float kDragSlopPixels = kTapSlopPixels;
// A swipe: the finger lifts after covering at least this distance within the
// last stretch of time (a slow drag ending in a flick counts).
inline constexpr float kSwipeMinPixels = 60.0f;
inline constexpr float kSwipeWindowSeconds = 0.35f;
// A pinch starts once two fingers' distance has changed by this much, so two
// fingers resting or moving together (a palm, a hand steadying) do not pinch.
inline constexpr float kPinchSlopPixels = 12.0f;
// One notch of the mouse wheel as a change of finger distance.
inline constexpr float kWheelPinchPixels = 30.0f;
// A wheel pinch ends after this long without a notch.
inline constexpr float kWheelPinchIdleSeconds = 0.25f;
// Finger hover and motion ignore moves smaller than this (sensor jitter).
inline constexpr float kMotionMinPixels = 0.5f;
// Tilt follows the acceleration smoothed over about this time.
inline constexpr float kTiltSmoothingSeconds = 0.1f;
// A shake: the acceleration magnitude rises by this much between frames; one
// shake per cooldown however long the shaking lasts.
inline constexpr float kShakeJumpG = 0.8f;
inline constexpr float kShakeCooldownSeconds = 0.5f;
inline constexpr int kMouseFingerId = -1;
// The mirrored finger of a Left Ctrl pinch: it only hovers and moves over things.
inline constexpr int kMirrorFingerId = -2;
inline constexpr const char* kPinchModifierKey = "Left Ctrl";
}  // namespace gesture

using GestureSubscription = std::uint32_t;

class Gestures final : public Subsystem {
public:
    Gestures();
    ~Gestures() override;

    // Adds gestures (and pointer picking) to the engine once; returns them.
    static Gestures& install(Engine& engine);

    GestureSubscription onTap(Object* owner, std::function<void(const TapEvent&)> fn);
    GestureSubscription onDrag(Object* owner, std::function<void(const DragEvent&)> fn);
    GestureSubscription onSwipe(Object* owner, std::function<void(const SwipeEvent&)> fn);
    GestureSubscription onPinch(Object* owner, std::function<void(const PinchEvent&)> fn);
    GestureSubscription onFingerHover(Object* owner, std::function<void(const FingerHoverEvent&)> fn);
    GestureSubscription onFingerMotion(Object* owner, std::function<void(const FingerMotionEvent&)> fn);
    GestureSubscription onShake(Object* owner, std::function<void(const ShakeEvent&)> fn);
    void unsubscribe(GestureSubscription id);
    void unsubscribeAll(Object* owner);
    std::size_t subscriptionCount() const;

    // Device tilt in g, smoothed: x to the right, y up, each within -1..1.
    glm::vec2 tilt() const { return tilt_; }
    // Reference pixels to screen pixels for this screen.
    static float pixelScale(const Input& input);

    void afterInput(Engine& engine) override;

private:
    struct State;
    std::unique_ptr<State> s_;
    glm::vec2 tilt_{0};
};

}  // namespace eng
