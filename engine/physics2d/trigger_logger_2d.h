// A small sample behaviour: writes a log line when something enters or
// leaves the trigger on its object (used by the physics sample scene).
#pragma once

#include "engine/core/component.h"

#include <string>

namespace eng {

class TriggerLogger2D final : public Component {
    ENG_COMPONENT(TriggerLogger2D)
public:
    std::string label = "zone";
    int entered = 0;
    int left = 0;

    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
};

}  // namespace eng
