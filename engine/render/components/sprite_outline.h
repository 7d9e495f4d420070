// An outline round what its object draws: the silhouette of every other
// drawable on the object (a sprite, a skeleton) drawn again in one solid
// colour, offset by `width` in eight directions and sorted just behind the
// original, so only a rim shows round the edge. Disabled, it draws nothing.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/drawable.h"

#include <memory>

namespace eng {

class Material;

class SpriteOutline final : public Component, public Drawable {
    ENG_COMPONENT(SpriteOutline)
public:
    static constexpr float kDefaultWidth = 0.04f;  // world units
    static constexpr int kDirections = 8;
    // The built-in shader: the colour, with the texture's alpha alone.
    static constexpr const char* kSilhouetteShader = "silhouette";

    Color color = Color::white();
    float width = kDefaultWidth;

    void collectDraws(DrawSink& sink) const override;

private:
    mutable std::shared_ptr<Material> material_;
};

}  // namespace eng
