// Plain rectangle maths for the canvas: a rectangle, and the mapping from an
// element's layout units to screen pixels (an offset and a scale per axis,
// which is all that canvas scaling and element scales need).
#pragma once

#include <glm/glm.hpp>

namespace eng::ui {

struct UiRect {
    glm::vec2 min{0};
    glm::vec2 max{0};

    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    glm::vec2 at(glm::vec2 fraction) const { return min + fraction * size(); }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

struct UiSpace {
    glm::vec2 offset{0};
    glm::vec2 scale{1};

    glm::vec2 apply(glm::vec2 p) const { return offset + scale * p; }
    UiRect apply(const UiRect& r) const { return {apply(r.min), apply(r.max)}; }
    // The same space, scaled by `s` about the point `about` (in this space's units).
    UiSpace scaledAbout(glm::vec2 about, glm::vec2 s) const {
        return {offset + scale * (about - about * s), scale * s};
    }
};

// Where an element lies: its rectangle in layout units, and how those map
// to screen pixels. Its children lay out inside `rect`, in the same units.
struct UiFrame {
    UiRect rect;
    UiSpace space;
    UiRect screenRect() const { return space.apply(rect); }
};

}  // namespace eng::ui
