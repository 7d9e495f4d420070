// Canvas: scaling from the reference resolution to the screen.
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/render/components/render_system.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

ENG_REGISTER(Canvas)

void Canvas::bind(Binder<Canvas>& b) {
    b.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor(glm::vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blended in log space, so that a screen twice as wide and half as tall
    // as the reference scales by 1 at the half-way setting.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * m);
}

UiFrame Canvas::frame(glm::vec2 screen) const {
    const float s = scaleFactor(screen);
    return {{{0, 0}, screen / s}, {{0, 0}, {s, s}}};
}

UiFrame Canvas::frame() const { return frame(screenSize(engine())); }

glm::vec2 Canvas::screenSize(Engine& engine) {
    if (auto* rs = engine.subsystem<RenderSystem>()) return rs->screenSize();
    return engine.mainView().screenSize;
}

}  // namespace eng::ui
