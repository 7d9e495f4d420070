// The first scene's only job: move on to the main menu. It may wait a
// moment first (`delay`, unscaled seconds) so the child sees the title and
// the loading bar instead of a flash.
#pragma once

#include "engine/core/component.h"
#include "game/state/shared_names.h"

namespace game {

class StartSplash final : public eng::Component {
    ENG_COMPONENT(StartSplash)
public:
    static constexpr const char* kNextScene = shared_names::kMainMenu;

    float delay = 0;  // 0: on the first frame

    void start() override;
    void update() override;

private:
    void moveOn();
    float waited_ = 0;
    bool done_ = false;
};

}  // namespace game
