// Level 4's controller on "gameContainer" holds only the scene's stickers:
// the rules of the level are the basket's (DragBasketLv4).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace game {

class Level4 final : public eng::Component {
    ENG_COMPONENT(Level4)
public:
    std::vector<eng::Handle<eng::GameObject>> stickers;
};

}  // namespace game
