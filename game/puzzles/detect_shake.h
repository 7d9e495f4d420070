// The shake detector of level 8: the device's acceleration is smoothed by a
// low-pass filter, and a jump away from the smoothed value of 2 g or more is
// a shake, told to every component of its own object as "shake".
#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace game {

class DetectShake final : public eng::Component {
    ENG_COMPONENT(DetectShake)
public:
    float accelerometerUpdateInterval = 1.0f / 60.0f;  // seconds
    float lowPassKernelWidthInSeconds = 1.0f;
    float shakeDetectionThreshold = 2.0f;  // g; squared when the component starts
    float lowPassFilterFactor = 0;         // the share of the gap the filter closes per step
    glm::vec3 lowPassValue{0};             // g
    glm::vec3 acceleration{0};             // g
    glm::vec3 deltaAcceleration{0};        // g

    void start() override;
    void fixedUpdate() override;
};

}  // namespace game
