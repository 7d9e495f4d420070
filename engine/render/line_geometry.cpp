// Line strips: each point gets two vertices offset along the mitre of its
// neighbouring segments; very sharp turns clamp the mitre so spikes stay short.
#include "engine/render/line_geometry.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace eng {
namespace {

// Builds a line in three passes: points go to world space with near-duplicates dropped, distances
// along the line are summed, then each point gives a pair of vertices and each segment two
// triangles. Width and colour follow the distance travelled, not the point index. Offsets are
// worked out from x and y alone, while z passes through unchanged.
constexpr float kSamePointDistance = 1e-6f;
constexpr float kMiterLimit = 3.0f;  // longest mitre, in half-widths

// Unit vector a quarter turn anticlockwise from a to b: direction (1, 0) gives (0, 1). Points that
// differ only in z have no direction here and get (0, 1) instead of a division by zero.
glm::vec2 normalOf(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    return len > 0 ? glm::vec2(-d.y, d.x) / len : glm::vec2(0, 1);
}

// The mitre grows as 1 / cos(half the turn) to keep the line's width through the corner: a 90
// degree turn gives 1.41, and the limit of 3 is met at about 141 degrees. On a full reversal the
// normals cancel, so the outgoing one is used.
glm::vec2 miter(glm::vec2 n0, glm::vec2 n1) {
    const glm::vec2 sum = n0 + n1;
    const float len = glm::length(sum);
    if (len < 1e-4f) return n1;
    const glm::vec2 m = sum / len;
    const float cosHalf = glm::dot(m, n1);
    return m * std::min(1.0f / std::max(cosHalf, 1e-4f), kMiterLimit);
}

}  // namespace

int buildLineGeometry(const LineDraw& line, GeometryBuffer& out) {
    std::vector<glm::vec3> pts;
    pts.reserve(line.points.size() + 1);
    for (const glm::vec3& p : line.points) {
        const glm::vec3 w = glm::vec3(line.model * glm::vec4(p, 1.0f));
        if (pts.empty() || glm::distance(pts.back(), w) > kSamePointDistance) pts.push_back(w);
    }
    // Repeating the first point gives the closing segment. Two points are left open, since closing
    // them would only retrace the same segment.
    if (line.loop && pts.size() > 2 && glm::distance(pts.front(), pts.back()) > kSamePointDistance)
        pts.push_back(pts.front());
    if (pts.size() < 2) return 0;

    std::vector<float> along(pts.size(), 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
    const float total = std::max(along.back(), 1e-9f);
    const bool closed = line.loop && glm::distance(pts.front(), pts.back()) <= kSamePointDistance;
    const std::size_t n = pts.size();

    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p(pts[i]);
        glm::vec2 offset;
        const bool first = i == 0;
        const bool last = i + 1 == n;
        // In a closed line the last point repeats the first, so the one before it is n - 2. Both
        // ends get this same join, which makes the seam meet.
        if ((first || last) && closed) {
            offset = miter(normalOf(glm::vec2(pts[n - 2]), glm::vec2(pts[0])),
                           normalOf(glm::vec2(pts[0]), glm::vec2(pts[1])));
        } else if (first) {
            offset = normalOf(p, glm::vec2(pts[1]));
        } else if (last) {
            offset = normalOf(glm::vec2(pts[i - 1]), p);
        } else {
            offset = miter(normalOf(glm::vec2(pts[i - 1]), p), normalOf(p, glm::vec2(pts[i + 1])));
        }
        // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1; t also serves as the u texture
        // coordinate.
        const float t = along[i] / total;
        const float halfWidth = 0.5f * (line.startWidth + t * (line.endWidth - line.startWidth));
        const std::uint32_t colour = packColour(line.startColour + t * (line.endColour - line.startColour));
        const glm::vec3 side(offset * halfWidth, 0.0f);
        out.vertices.push_back({pts[i] + side, {t, 0.0f}, colour});
        out.vertices.push_back({pts[i] - side, {t, 1.0f}, colour});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = 2 * i;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return static_cast<int>(n - 1);
}

}  // namespace eng
