// A sample object for timed routines (assets/scenes/samples/routines.json):
// one routine that waits in every way a routine can and logs each step.
#pragma once

#include "engine/core/component.h"
#include "engine/timing/routine.h"

namespace eng {

class RoutineSample final : public Component {
    ENG_COMPONENT(RoutineSample)
public:
    float waitSeconds = 0.5f;
    float unscaledSeconds = 0.25f;

    void start() override;
    bool finished() const { return finished_; }

private:
    Routine steps();
    void step(const char* what);
    int step_ = 0;
    bool finished_ = false;
};

}  // namespace eng
