// Makes a world button dead while the food panel is open: its button and its
// circle collider are switched off, so a drag of food over it presses
// nothing.
#pragma once

#include "engine/core/component.h"

namespace game {

class HideIfHUD final : public eng::Component {
    ENG_COMPONENT(HideIfHUD)
public:
    void update() override;
};

}  // namespace game
