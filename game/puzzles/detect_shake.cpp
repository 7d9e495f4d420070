// The filter and threshold of the shake detector. It keeps listening after
// the level ends: what it tells decides nothing once the game is locked.
#include "game/puzzles/detect_shake.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/puzzles/puzzle_names.h"

#include <algorithm>

namespace game {

ENG_REGISTER(DetectShake)
void DetectShake::bind(eng::Binder<DetectShake>& b) {
    b.field("accelerometerUpdateInterval", &DetectShake::accelerometerUpdateInterval)
        .field("lowPassKernelWidthInSeconds", &DetectShake::lowPassKernelWidthInSeconds)
        .field("shakeDetectionThreshold", &DetectShake::shakeDetectionThreshold)
        .field("lowPassFilterFactor", &DetectShake::lowPassFilterFactor)
        .field("lowPassValue", &DetectShake::lowPassValue)
        .field("acceleration", &DetectShake::acceleration)
        .field("deltaAcceleration", &DetectShake::deltaAcceleration);
}

void DetectShake::start() {
    shakeDetectionThreshold *= shakeDetectionThreshold;
    if (lowPassKernelWidthInSeconds > 0) {
        lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    } else {
        // A filter of no width follows the device at once: every reading is
        // its own average, so nothing is ever a shake.
        eng::logWarning("DetectShake: a low-pass width of {} s is not above 0; the filter follows the device at once",
                        lowPassKernelWidthInSeconds);
        lowPassFilterFactor = 1;
    }
    lowPassValue = engine().input().acceleration();
}

void DetectShake::fixedUpdate() {
    acceleration = engine().input().acceleration();
    lowPassValue += (acceleration - lowPassValue) * std::clamp(lowPassFilterFactor, 0.0f, 1.0f);
    deltaAcceleration = acceleration - lowPassValue;
    if (glm::dot(deltaAcceleration, deltaAcceleration) >= shakeDetectionThreshold)
        gameObject().sendMessage(puzzle_names::kMsgShake);
}

}  // namespace game
