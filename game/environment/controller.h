// A strip of 2D ground that dents where things land on it: a mesh with a
// flat bottom and a noisy top, an edge collider along the top, a crater
// pressed into the top around every contact from above (deeper for faster
// impacts), pointer dragging of objects with a polygon collider, and two
// sliders that scale the crater's width and depth.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/vec3.hpp>

#include <vector>

namespace eng {
class EdgeCollider2D;
class MeshFilter;
}  // namespace eng
namespace eng::ui {
class Slider;
}  // namespace eng::ui

namespace game {

class Controller final : public eng::Component {
    ENG_COMPONENT(Controller)
public:
    // The strip's shape is the design's, not a scene setting.
    static constexpr float horCount = 500;  // column intervals
    static constexpr float horStep = 0.0125f;
    static constexpr float vertStep = 0.3f;
    static constexpr float noiseAmpl = 0.25f;
    static constexpr float noiseFreq = 3;
    static constexpr float colliderMargin = -0.02f;

    float impactWidth = 0.1f;
    float impactDepth = 0.32f;
    float initialImpactWidth = 0.1f;
    float initialImpactDepth = 0.32f;
    bool isDragableObject = false;
    eng::Handle<eng::GameObject> dragableObject;
    glm::vec3 startMousePos{0};
    eng::Handle<eng::ui::Slider> widthSlider;
    eng::Handle<eng::ui::Slider> depthSlider;

    void start() override;
    void update() override;
    void onCollisionEnter2D(const eng::Collision2D& collision) override;

    void DoImpact(float x, float force);
    void ChangeImpactDepth();
    void ChangeImpactWidth();

    // The crater's shape at u widths from its centre: 1/e at the centre,
    // slightly below zero past a quarter turn, which raises a low rim.
    static float craterProfile(float u);
    // The top edge's height in the strip's own space at vertex column k.
    float topAt(int column) const;
    static constexpr int kColumns = int(horCount) + 1;

private:
    void buildMesh();
    void rebuildCollider();
    void drag();
    glm::vec3 pointerWorld() const;

    double pressStep_ = -1;  // the physics time whose impacts pressedThisStep_ holds
    std::vector<eng::Handle<eng::GameObject>> pressedThisStep_;
    eng::Handle<eng::EdgeCollider2D> TerrainCollider;
    eng::Handle<eng::MeshFilter> TerrainMeshFilter;
};

}  // namespace game
