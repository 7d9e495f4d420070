// Cuts a simple polygon outline into convex pieces the physics world can
// take (at most kMaxPieceVertices points each). Internal to the module.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace eng {

inline constexpr int kMaxPieceVertices = 8;  // Box2D's limit per polygon

// Pieces wound counter-clockwise, or none with the reason in `why` (fewer
// than three distinct points, no area, an outline that crosses itself).
// Points closer than minEdge are merged first.
std::vector<std::vector<glm::vec2>> splitPolygon(std::vector<glm::vec2> outline, float minEdge, std::string& why);

}  // namespace eng
