// Switches a list of objects off shortly after the scene starts (effects
// that are too heavy for a phone).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace game {

class MobileDeactivate final : public eng::Component {
    ENG_COMPONENT(MobileDeactivate)
public:
    static constexpr float kDelaySeconds = 0.1f;

    std::vector<eng::Handle<eng::GameObject>> object_list;

    void start() override;
    void deactivate();
};

}  // namespace game
