// Builds a star in code into the MeshFilter beside it (adding one when
// missing): a fan of triangles from a centre colour out to coloured tips.
// Used by the render sample and handy for bursts of praise.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

class StarMesh final : public Component {
    ENG_COMPONENT(StarMesh)
public:
    static constexpr int kMinPoints = 3;

    int points = 5;
    float outerRadius = 1.0f;  // world units
    float innerRadius = 0.45f;
    Color centerColor{1.0f, 0.95f, 0.5f, 1.0f};
    Color tipColor{1.0f, 0.6f, 0.1f, 1.0f};

    // Refills the mesh from the fields.
    void rebuild();
    void awake() override { rebuild(); }
};

}  // namespace eng
