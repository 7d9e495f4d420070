// A handle to one tween, which also configures it:
//
//   engine.tweens().moveLocal(obj->transform(), {0, 40, 0}, 1.0f)
//       .ease(eng::Ease::OutExpo).delay(0.5f).ignoreTimeScale().onComplete([] { ... });
//
// The handle is small and copyable and stays valid however many tweens are
// added after it; once its tween has ended (completed, killed, or its target
// destroyed) every call on it does nothing and active() reads false.
#pragma once

#include "engine/core/color.h"
#include "engine/core/type_info.h"
#include "engine/timing/ease.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class GameObject;
class TweenService;

enum class LoopType : std::uint8_t {
    Restart,   // every cycle runs from the start value to the end value
    PingPong,  // odd cycles run back from the end value to the start value
};

class Tween {
public:
    static constexpr int kForever = -1;

    Tween() = default;

    // Changes the curve; the curve's shape parameters go back to its defaults
    // unless given (see EaseParams).
    Tween& ease(Ease ease);
    Tween& ease(Ease ease, EaseParams params);
    // Seconds to wait before the first cycle; no value is set while waiting.
    // Only a tween that has not started yet takes it.
    Tween& delay(float seconds);
    // How many cycles to play (1: once; kForever: until killed).
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled time: goes on while the game is paused.
    Tween& ignoreTimeScale(bool ignore = true);
    // Runs once, after the last cycle has set the end value, or when killed
    // with completion. A tween that loops for ever only completes when killed.
    Tween& onComplete(std::function<void()> callback);
    // Sends a message by name to `receiver` on completion, as
    // GameObject::sendMessage does (an unknown name is logged and skipped).
    Tween& onCompleteMessage(GameObject& receiver, std::string message, Arg arg = {});
    // Sets the start value instead of reading it when the tween starts.
    Tween& from(float value);
    Tween& from(const glm::vec2& value);
    Tween& from(const glm::vec3& value);
    Tween& from(const glm::vec4& value);
    Tween& from(const Color& value);

    // Ends the tween now; with `complete`, first sets its end value and runs
    // its completion.
    void kill(bool complete = false);
    bool active() const;
    explicit operator bool() const { return active(); }

private:
    friend class TweenService;
    Tween(TweenService* service, std::uint32_t slot, std::uint32_t generation)
        : service_(service), slot_(slot), generation_(generation) {}

    TweenService* service_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace eng
