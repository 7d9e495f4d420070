// Draws the mesh of the MeshFilter beside it, textured by a sprite (or
// white), tinted, sorted like sprites.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/components/sorting_layer.h"
#include "engine/render/drawable.h"

#include <memory>
#include <string>

namespace eng {

class Material;

class MeshRenderer final : public Component, public Drawable {
    ENG_COMPONENT(MeshRenderer)
public:
    std::string sprite;  // texture source; empty: white
    Color color = Color::white();
    SortingLayer sortingLayer{};
    int sortingOrder = 0;
    std::shared_ptr<const Material> material;

    void collectDraws(DrawSink& sink) const override;
};

}  // namespace eng
