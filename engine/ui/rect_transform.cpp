// Rect transform: anchors, pivot and offsets; frames through the parents.
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace eng::ui {

// Computes rectangles from anchors, pivot and offsets, and frames by recursion up to the nearest
// canvas. The frame queries only read, while placeIn also brings the Transform's local position
// and anchoredPosition into step. Both apply local scale to the frame's space and not to its
// rectangle, so children lay out in unscaled units and inherit the scale.
ENG_REGISTER(RectTransform)

void RectTransform::bind(Binder<RectTransform>& b) {
    b.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property("offsetMin", &RectTransform::setOffsetMin)
        .property("offsetMax", &RectTransform::setOffsetMax);
}

// The far corner is read before sizeDelta changes, and the position is derived from the new size.
// With pivot 0.5, position 0 and size 100, setting -30 gives size 80 and position 10, so the
// maximum offset stays 50.
void RectTransform::setOffsetMin(glm::vec2 v) {
    const glm::vec2 keepMax = offsetMax();
    sizeDelta = keepMax - v;
    anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    const glm::vec2 keepMin = offsetMin();
    sizeDelta = v - keepMin;
    anchoredPosition = keepMin + sizeDelta * pivot;
}

// Extra size is shared out by the pivot. In a parent spanning 0 to 200, with anchors and pivot at
// 0.5, position 10 and delta 100 give 60 to 160.
UiRect RectTransform::layout(const UiRect& parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pv, glm::vec2 pos,
                             glm::vec2 delta) {
    const glm::vec2 lo = parent.at(aMin);
    const glm::vec2 hi = parent.at(aMax);
    return {lo + pos - delta * pv, hi + pos + delta * (glm::vec2(1) - pv)};
}

UiRect RectTransform::layoutIn(const UiRect& parent) const {
    return layout(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

UiFrame RectTransform::frameIn(const UiFrame& parent) const {
    UiFrame f;
    f.rect = layoutIn(parent.rect);
    const glm::vec3 s = transform().localScale();
    f.space = parent.space.scaledAbout(f.rect.at(pivot), {s.x, s.y});
    return f;
}

std::optional<UiFrame> RectTransform::frameOf(const GameObject& object) {
    // A canvas ends the climb, so a RectTransform on the same object has no say in its frame.
    // Reaching a root without a canvas gives none.
    if (auto* canvas = object.getComponent<Canvas>()) return canvas->frame();
    const GameObject* parent = object.parent();
    if (!parent) return std::nullopt;
    std::optional<UiFrame> parentFrame = frameOf(*parent);
    if (!parentFrame) return std::nullopt;
    if (auto* rt = object.getComponent<RectTransform>()) return rt->frameIn(*parentFrame);
    return parentFrame;
}

std::optional<UiFrame> RectTransform::frame() const { return frameOf(gameObject()); }

std::optional<UiRect> RectTransform::screenRect() const {
    auto f = frame();
    if (!f) return std::nullopt;
    return f->screenRect();
}

UiRect RectTransform::syncAndLayout(const UiRect& parentRect) {
    Transform& t = gameObject().transform();
    const glm::vec3 local = t.localPosition();
    const glm::vec2 now{local.x, local.y};
    // Moved from outside since we last wrote it: that move is the layout's too.
    if (written_ && now != lastWritten_) anchoredPosition += now - lastWritten_;
    const UiRect r = layoutIn(parentRect);
    const glm::vec2 placed = r.at(pivot) - parentRect.at(glm::vec2(0.5f));
    if (placed != now) t.setLocalPosition({placed, local.z});
    // Remembering the placed value keeps a shift caused by the layout itself, such as a parent
    // resize, from being counted as an outside move on the next pass.
    lastWritten_ = placed;
    written_ = true;
    return r;
}

UiFrame RectTransform::placeIn(const UiFrame& parent) {
    UiFrame f;
    f.rect = syncAndLayout(parent.rect);
    const glm::vec3& s = gameObject().transform().localScale();
    f.space = parent.space.scaledAbout(f.rect.at(pivot), {s.x, s.y});
    return f;
}

}  // namespace eng::ui
