// A screen element's rectangle: anchors (fractions of the parent's
// rectangle), a pivot, the pivot's offset from its anchors and the size
// beyond the anchors' span, or the same as corner offsets. Screen
// rectangles follow from the canvas through the parents; an object's local
// scale scales its rectangle about the pivot (rotation is not used).
//
// The object's Transform mirrors the layout: its local position is the
// pivot's offset from the centre of the parent's rectangle, in canvas units,
// so code (and tweens) that move a screen element's local position move its
// anchored position by as much.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

#include <optional>

namespace eng::ui {

class RectTransform final : public Component {
    ENG_COMPONENT(RectTransform)
public:
    static constexpr float kDefaultSize = 100.0f;  // canvas units

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{kDefaultSize};

    // The corners' offsets from the anchors; setting one keeps the other.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
    void setOffsetMin(glm::vec2 v);
    void setOffsetMax(glm::vec2 v);

    // The rectangle inside a parent rectangle (same units).
    UiRect layoutIn(const UiRect& parent) const;
    // Pure layout, for the fields given.
    static UiRect layout(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                         glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

    // This element's frame, through its parents up to its canvas; none
    // outside a canvas.
    std::optional<UiFrame> frame() const;
    std::optional<UiRect> screenRect() const;
    // The frame of any object under a canvas: a canvas gives the screen, a
    // rect transform its own, a plain object its parent's.
    static std::optional<UiFrame> frameOf(const GameObject& object);
    // The frame of a child laid out inside `parent` by this rect transform.
    UiFrame frameIn(const UiFrame& parent) const;

    // Brings anchoredPosition and the local position into step (see above).
    void syncTransform(const UiRect& parentRect) { (void)syncAndLayout(parentRect); }
    // Both at once, as the canvas's layout pass does: syncs, then gives the
    // frame inside the parent's.
    UiFrame placeIn(const UiFrame& parent);

private:
    // Syncs and gives the rectangle laid out in the parent's.
    UiRect syncAndLayout(const UiRect& parentRect);

    glm::vec2 lastWritten_{0};
    bool written_ = false;
};

}  // namespace eng::ui
