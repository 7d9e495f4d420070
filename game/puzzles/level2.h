// A puzzle component without behaviour: scenes may carry it; it reacts to nothing.
#pragma once

#include "engine/core/component.h"

namespace game {

class Level2 final : public eng::Component {
    ENG_COMPONENT(Level2)
};

}  // namespace game
