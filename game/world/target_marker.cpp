// The arrow is placed in the canvas's units from the screen point of the
// target, so it stays at the edge whatever the window's size.
#include "game/world/target_marker.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/main_script.h"
#include "game/world/button_names.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENG_REGISTER(TargetMarker)
void TargetMarker::bind(eng::Binder<TargetMarker>& b) { b.field("arrow", &TargetMarker::arrow); }

bool TargetMarker::edgePoint(glm::vec2 target, glm::vec2 size, glm::vec2& at, float& degrees) {
    if (target.x >= 0 && target.y >= 0 && target.x <= size.x && target.y <= size.y) return false;
    const glm::vec2 centre = size * 0.5f;
    const float inset = kEdgeInset * std::min(size.x, size.y);
    const glm::vec2 half = glm::max(centre - glm::vec2(inset), glm::vec2(1));
    const glm::vec2 d = target - centre;
    // Along the ray to the target, as far as the inset rectangle goes.
    const float tx = d.x != 0 ? half.x / std::fabs(d.x) : INFINITY;
    const float ty = d.y != 0 ? half.y / std::fabs(d.y) : INFINITY;
    at = centre + d * std::min({tx, ty, 1.0f});
    degrees = glm::degrees(std::atan2(d.y, d.x));
    return true;
}

void TargetMarker::start() {
    if (arrow) return;
    eng::GameObject* ui = engine().findIncludingInactive(button_names::kGameUi);
    arrow = ui ? MainScript::getChildGameObject(ui, kArrowName) : nullptr;
}

void TargetMarker::lateUpdate() {
    if (!arrow) start();
    const eng::View& view = engine().mainView();
    glm::vec2 at{0};
    float degrees = 0;
    const bool shown = edgePoint(view.worldToScreen(transform().position()), view.screenSize, at, degrees);
    place(shown, at, degrees);
}

void TargetMarker::onDisable() { place(false, {}, 0); }

void TargetMarker::place(bool shown, glm::vec2 at, float degrees) {
    eng::GameObject* a = arrow.get();
    if (!a) return;
    if (a->activeSelf() != shown) a->setActive(shown);
    if (!shown) return;
    auto* rect = a->getComponent<eng::ui::RectTransform>();
    auto* canvas = a->getComponentInParent<eng::ui::Canvas>();
    if (!rect || !canvas) return;
    const glm::vec2 screen = eng::ui::Canvas::screenSize(engine());
    const float scale = canvas->scaleFactor(screen);
    // The arrow is anchored at the screen's centre.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
    rect->anchoredPosition = (at - screen * 0.5f) / std::max(scale, 1e-6f);
    // Screen elements are drawn unrotated: the arrow (drawn pointing right)
    // turns round for a target on the left, which is where a side-scrolling
    // village puts them.
    const bool left = std::fabs(degrees) > kRightAngle;
    glm::vec3 size = a->transform().localScale();
    size.x = left ? -std::fabs(size.x) : std::fabs(size.x);
    a->transform().setLocalScale(size);
}

}  // namespace game
