// A bonfire the child placed: it burns for a while, then goes out. A fire
// that has gone out is hidden and stays in the controller's list, where the
// soldiers' search for the nearest fire passes it by.
#pragma once

#include "engine/core/component.h"

namespace game {

class Bonfire final : public eng::Component {
    ENG_COMPONENT(Bonfire)
public:
    static constexpr float kBurnSeconds = 20;

    void start() override;
};

}  // namespace game
