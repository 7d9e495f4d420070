// A spinning saw blade for decoration: it whirs when it appears and turns
// every physics step, one way on the object named "doorl" and the other way
// everywhere else.
#pragma once

#include "engine/core/component.h"

namespace game {

class saw28 final : public eng::Component {
    ENG_COMPONENT(saw28)
public:
    static constexpr float kDegreesPerStep = 5;

    void start() override;
    void fixedUpdate() override;
};

}  // namespace game
