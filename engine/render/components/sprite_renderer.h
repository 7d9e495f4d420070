// Draws a named sprite at its object's placement, tinted, optionally
// mirrored, sorted by layer and order.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/components/sorting_layer.h"
#include "engine/render/drawable.h"

#include <memory>
#include <string>

namespace eng {

class Material;
struct Sprite;

class SpriteRenderer final : public Component, public Drawable {
    ENG_COMPONENT(SpriteRenderer)
public:
    std::string sprite;  // a name from the sprite manifest; empty draws nothing
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SortingLayer sortingLayer{};
    int sortingOrder = 0;
    std::shared_ptr<const Material> material;  // null: the plain sprite material

    void collectDraws(DrawSink& sink) const override;
    // The sprite as the renderer resolves it now; null without a renderer or a name.
    const Sprite* resolvedSprite() const;
    // The centre of the drawn sprite in the world (the pivot need not be the centre).
    glm::vec3 worldCentre() const;
    // Size in world units at scale 1 (zero when unknown).
    glm::vec2 size() const;
};

}  // namespace eng
