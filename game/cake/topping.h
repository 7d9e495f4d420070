// A decorating piece of the cake: on its first frame it shows one of its
// pictures, drawn at random, so the tray looks different every time.
#pragma once

#include "engine/core/component.h"

#include <string>
#include <vector>

namespace game {

class Topping final : public eng::Component {
    ENG_COMPONENT(Topping)
public:
    std::vector<std::string> sprites;  // sprite names; none: the piece draws nothing

    void start() override;
};

}  // namespace game
