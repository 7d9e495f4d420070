// Placing and widening by the visible width of the main camera.
#include "game/flow/viewport_anchor.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"

#include <algorithm>

namespace game {

// Measures the main camera's view in world units and fits one object to it. The scene's scale is
// recorded once at start, then place() sets x and width, and lateUpdate() repeats it only when the
// screen size differs from the one last placed for.
ENG_REGISTER(ViewportAnchor)
void ViewportAnchor::bind(eng::Binder<ViewportAnchor>& b) {
    b.field("viewportX", &ViewportAnchor::viewportX).field("coverWidth", &ViewportAnchor::coverWidth);
}

float ViewportAnchor::visibleWidth(eng::Engine& engine) {
    const eng::Camera* camera = eng::Camera::main(engine);
    const glm::vec2 screen = engine.mainView().screenSize;
    if (!camera || screen.y <= 0) return 0;
    // Half the height times two times the aspect: a half-height of 5 on 1600 by 800 gives 20.
    return 2 * camera->orthographicSize * screen.x / screen.y;
}

void ViewportAnchor::start() {
    sceneScale_ = gameObject().transform().localScale();
    place();
}

void ViewportAnchor::lateUpdate() {
    // A window may change shape (a phone turned, a desktop window resized).
    if (engine().mainView().screenSize != placedFor_) place();
}

void ViewportAnchor::place() {
    placedFor_ = engine().mainView().screenSize;
    const float width = visibleWidth(engine());
    const eng::Camera* camera = eng::Camera::main(engine());
    if (width <= 0 || !camera) return;
    eng::Transform& t = gameObject().transform();
    if (viewportX >= 0) {
        glm::vec3 p = t.position();
        p.x = camera->gameObject().transform().position().x + (viewportX - 0.5f) * width;
        t.setPosition(p);
    }
    if (coverWidth > 0) {
        glm::vec3 s = sceneScale_;
        // Starts from the scene's scale, so repeated resizes don't compound: coverWidth 16 in a
        // width of 20 gives 1.25, in 12 it gives 1.
        s.x *= std::max(1.0f, width / coverWidth);
        t.setLocalScale(s);
    }
}

}  // namespace game
