// Tilt steering from the input's raw acceleration.
#include "game/puzzles/tilt_steering.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"

#include <cmath>

namespace game {

std::optional<float> TiltSteering::tilt(eng::Engine& engine) {
    const float a = engine.input().acceleration().x;
    if (!(std::abs(a) > kDeadZoneG)) return std::nullopt;  // also refuses NaN from a confused sensor
    // The vector (a, 0, 0) normalised when longer than 1: only its sign stays.
    return std::abs(a) > 1.0f ? std::copysign(1.0f, a) : a;
}

std::optional<float> TiltSteering::steer(eng::Engine& engine, eng::GameObject* object, float speed) {
    if (!object) return std::nullopt;
    const auto t = tilt(engine);
    if (!t) return std::nullopt;
    eng::Transform& tr = object->transform();
    const float step = *t * engine.time().deltaTime * speed;
    tr.translate(tr.right() * step);
    return t;
}

}  // namespace game
