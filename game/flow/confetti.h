// A short burst of paper confetti over a screen element (the win panel):
// small coloured pieces thrown up and out that fall, flutter and fade, then
// go. They take no touches, so the panel's buttons stay usable beneath.
#pragma once

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace game {

class Confetti final {
public:
    static constexpr int kPieces = 28;
    static constexpr float kLifeSeconds = 1.4f;
    static constexpr float kGravity = 1400.0f;  // canvas units per second squared
    static constexpr float kSpeedMin = 420.0f;  // canvas units per second
    static constexpr float kSpeedMax = 820.0f;
    static constexpr float kSpreadDegrees = 70.0f;    // either side of straight up
    static constexpr float kFlutterPerSecond = 9.0f;  // turns of the paper, as a width that swings

    // Throws the pieces from `at` (canvas units from the element's centre).
    // Runs on unscaled time; the pieces are children of `over` and die with it.
    static void burst(eng::Engine& engine, eng::GameObject& over, float atX, float atY);
};

}  // namespace game
