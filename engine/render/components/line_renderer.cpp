// Line renderer: one line draw a frame.
#include "engine/render/components/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"

#include <algorithm>

namespace eng {

// Keeps the polyline as a plain list of points and hands it to the sink as a single LineDraw each
// time draws are collected. The fields are read at that moment, so edits to points, widths or
// colours need no further call.
ENG_REGISTER(LineRenderer)

void LineRenderer::bind(Binder<LineRenderer>& b) {
    b.field("points", &LineRenderer::points)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("sortingOrder", &LineRenderer::sortingOrder)
        .property("material", &LineRenderer::setMaterialShader);
    bindSortingLayer(b);
}

// A negative count becomes zero before the cast, which would otherwise turn -1 into an enormous
// size. Shrinking drops points from the end.
void LineRenderer::setPositionCount(int count) { points.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::setPosition(int index, const glm::vec3& point) {
    if (index < 0 || index >= positionCount()) {
        logWarning("line on '{}': no point {} (it has {})", gameObject().path(), index, positionCount());
        return;
    }
    points[static_cast<std::size_t>(index)] = point;
}

glm::vec3 LineRenderer::position(int index) const {
    // A bad index gives the origin without a log line, so the result alone cannot tell it from a
    // real point there.
    if (index < 0 || index >= positionCount()) return glm::vec3(0);
    return points[static_cast<std::size_t>(index)];
}

void LineRenderer::setMaterialShader(std::string shader) {
    material = shader.empty() ? nullptr : std::make_shared<Material>(std::move(shader));
}

void LineRenderer::collectDraws(DrawSink& sink) const {
    // A single point has no segment to draw, even with loop on.
    if (points.size() < 2) return;
    LineDraw d;
    d.points = points;
    d.startWidth = startWidth;
    d.endWidth = endWidth;
    d.startColour = startColor.vec();
    d.endColour = endColor.vec();
    // World-space points take the identity; otherwise the object's position, rotation and scale
    // carry the line along.
    d.model = useWorldSpace ? glm::mat4(1.0f) : transform().localToWorld();
    d.loop = loop;
    d.sort = {sortingLayer.value, sortingOrder};
    d.material = material;
    sink.drawLine(d);
}

}  // namespace eng
