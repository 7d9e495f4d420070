// A sample object for the timer service (assets/scenes/samples/timers.json):
// schedules an action once, a number of times, for ever, replaced by a
// second scheduling, or cancelled before it is due, and logs every firing.
#pragma once

#include "engine/core/component.h"

#include <string>

namespace eng {

class TimerSample final : public Component {
    ENG_COMPONENT(TimerSample)
public:
    std::string mode = "once";  // once, times, forever, replaced or cancelled
    float interval = 0.5f;
    int times = 3;  // for "times"

    void start() override;
    int fired() const { return fired_; }

private:
    void fire(const char* what);
    int fired_ = 0;
};

}  // namespace eng
