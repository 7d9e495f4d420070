// The root of a screen-space UI: lays its elements out over the whole
// screen, scaled from a reference resolution (1280 x 720) to the window,
// and draws them above every camera. Canvases draw and take pointer events
// in sortingOrder (higher on top).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace eng::ui {

class Canvas final : public Component {
    ENG_COMPONENT(Canvas)
public:
    static constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};

    glm::vec2 referenceResolution = kReferenceResolution;
    // 0 scales by the width ratio, 1 by the height ratio, between blends them.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen of this size.
    float scaleFactor(glm::vec2 screen) const;
    // The whole canvas: from (0, 0) to the screen in canvas units.
    UiFrame frame(glm::vec2 screen) const;
    UiFrame frame() const;
    // The screen size the UI lays out over now.
    static glm::vec2 screenSize(Engine& engine);
};

}  // namespace eng::ui
