// Turns a one-finger drag into horizontal movement of the level menu's
// pages. A mouse held down counts as the first finger, so a desktop can
// drag too.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace game {

class LevelMenu;

class SwipeHandler final : public eng::Component {
    ENG_COMPONENT(SwipeHandler)
public:
    // Canvas units the pages move per screen pixel of finger movement and
    // per second of frame time (so 60 at 60 frames a second is one to one).
    static constexpr float kDragGain = 60.0f;

    eng::Handle<LevelMenu> levelMenu;  // found on "Canvas" at start when not set
    bool handleSwipes = true;

    void start() override;
    void update() override;

    bool dragging() const { return drag_; }

private:
    enum class Phase { None, Began, Moved, Stationary, Ended };
    struct Finger {
        Phase phase = Phase::None;
        glm::vec2 position{0};
    };
    Finger firstFinger() const;

    float startTime_ = 0;
    glm::vec2 startPos_{0};
    glm::vec2 prevPos_{0};
    glm::vec2 endPos_{0};
    bool drag_ = false;
};

}  // namespace game
