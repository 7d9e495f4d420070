// Draws a polyline through its points, its width and colour running from
// the start values to the end values along the length. Points are in world
// space, or in the object's space when useWorldSpace is off.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/components/sorting_layer.h"
#include "engine/render/drawable.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Material;

class LineRenderer final : public Component, public Drawable {
    ENG_COMPONENT(LineRenderer)
public:
    static constexpr float kDefaultWidth = 0.1f;  // world units

    std::vector<glm::vec3> points;
    float startWidth = kDefaultWidth;
    float endWidth = kDefaultWidth;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;
    SortingLayer sortingLayer{};
    int sortingOrder = 0;
    std::shared_ptr<const Material> material;  // null: the plain line material

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int count);
    // Out-of-range indices are logged and ignored.
    void setPosition(int index, const glm::vec3& point);
    glm::vec3 position(int index) const;
    void setPositions(std::vector<glm::vec3> newPoints) { points = std::move(newPoints); }
    // Scenes name a shader; the line gets a material of its own with it.
    void setMaterialShader(std::string shader);

    void collectDraws(DrawSink& sink) const override;
};

}  // namespace eng
