// A cup: a marker the scenes put on decorations; it does nothing of itself.
#pragma once

#include "engine/core/component.h"

namespace game {

class Cup final : public eng::Component {
    ENG_COMPONENT(Cup)
};

}  // namespace game
