// Keeps a piece of a menu's world where the screen's shape puts it: the
// camera shows a fixed height, so a 4:3 tablet sees less width and a tall
// phone more. An anchored object stands at a fraction of the visible width
// (the characters by the screen's edges stay in view), and a backdrop can
// be widened to cover the whole width (no bare bars on a tall phone).
#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace game {

class ViewportAnchor final : public eng::Component {
    ENG_COMPONENT(ViewportAnchor)
public:
    // 0 is the left edge of what the main camera shows, 1 the right; below
    // 0 the object's x is left as the scene put it.
    float viewportX = -1;
    // World units the object spans across at its scene scale; above 0 it is
    // widened (never narrowed) until it spans the visible width.
    float coverWidth = 0;

    void start() override;
    void lateUpdate() override;

    // What the main camera shows across, in world units; 0 without a camera.
    static float visibleWidth(eng::Engine& engine);

private:
    void place();

    glm::vec3 sceneScale_{1};
    glm::vec2 placedFor_{0};  // the screen size the object was placed for
};

}  // namespace game
