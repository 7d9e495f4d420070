// The tilt steering of levels 11 and 16: tipping the device sideways slides an
// object along its own x axis, faster the further it is tipped. A slight
// tilt (a hand that is not quite level) moves nothing.
#pragma once

#include <optional>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace game {

class TiltSteering final {
public:
    // A sideways tilt up to this, in g, is a dead zone.
    static constexpr float kDeadZoneG = 0.1f;

    // The steering of this frame: the raw sideways acceleration past the dead
    // zone, no more than 1 either way; none inside the dead zone. Raw, not the
    // gestures' smoothed tilt, so the object answers the hand at once.
    static std::optional<float> tilt(eng::Engine& engine);
    // Moves `object` by the tilt times the scaled frame time times `speed`
    // along its own x axis. No lock or level-over test: the steering answers
    // the hand whatever is up, and stops only while time stands still.
    // Returns the tilt used (none when nothing moved for the dead zone or a
    // missing object).
    static std::optional<float> steer(eng::Engine& engine, eng::GameObject* object, float speed);
};

}  // namespace game
