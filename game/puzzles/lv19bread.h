// A marker component for level 19's breads, without behaviour: the breads
// answer to the level's controller, not to this.
#pragma once

#include "engine/core/component.h"

namespace game {

class lv19bread final : public eng::Component {
    ENG_COMPONENT(lv19bread)
};

}  // namespace game
