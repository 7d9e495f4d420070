// Convex outlines are cut into fans; others are ear-clipped into triangles.
#include "engine/physics2d/polygon_split_2d.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Cleans a polygon outline and cuts it into convex, counter-clockwise pieces. splitPolygon()
// merges near points, turns the outline counter-clockwise and drops straight corners before it
// picks fan() or earClip(), as both rely on that winding and on the sign of cross(). cross() is
// twice the signed area of a triangle, positive for a left turn: (0,0), (1,0), (0,1) gives 1. An
// outline that cannot be cut gives no pieces and a reason in `why`.
float cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

float signedArea(const std::vector<glm::vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// The outline is closed, so points at the end are also measured against the first one.
void mergeClosePoints(std::vector<glm::vec2>& p, float minEdge) {
    std::vector<glm::vec2> out;
    for (auto& q : p)
        if (out.empty() || glm::distance(out.back(), q) >= minEdge) out.push_back(q);
    while (out.size() > 1 && glm::distance(out.front(), out.back()) < minEdge) out.pop_back();
    p = std::move(out);
}

// Drops points that lie on the line through their neighbours.
void dropStraightPoints(std::vector<glm::vec2>& p, float minArea) {
    // `i` stays put after an erase because the next point has moved into its slot.
    for (std::size_t i = 0; p.size() >= 3 && i < p.size();) {
        const auto& prev = p[(i + p.size() - 1) % p.size()];
        const auto& next = p[(i + 1) % p.size()];
        if (std::abs(cross(prev, p[i], next)) <= minArea)
            p.erase(p.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

bool isConvex(const std::vector<glm::vec2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
    return true;
}

std::vector<std::vector<glm::vec2>> fan(const std::vector<glm::vec2>& p) {
    std::vector<std::vector<glm::vec2>> pieces;
    // Each piece starts at p[0] and repeats the last point of the one before, so no gap is left:
    // ten points give 0 to 7, then 0, 7, 8, 9.
    for (std::size_t start = 1; start + 1 < p.size(); start += kMaxPieceVertices - 2) {
        std::vector<glm::vec2> piece{p[0]};
        for (std::size_t i = start; i < p.size() && piece.size() < std::size_t(kMaxPieceVertices); ++i)
            piece.push_back(p[i]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool insideTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 q) {
    return cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0;
}

std::vector<std::vector<glm::vec2>> earClip(std::vector<glm::vec2> p, float minArea) {
    std::vector<std::vector<glm::vec2>> tris;
    while (p.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < p.size() && !clipped; ++i) {
            std::size_t ia = (i + p.size() - 1) % p.size(), ib = i, ic = (i + 1) % p.size();
            glm::vec2 a = p[ia], b = p[ib], c = p[ic];
            if (cross(a, b, c) <= minArea) continue;  // reflex or flat corner
            bool empty = true;
            // Points in the same place as a corner are passed over, since insideTriangle() counts
            // the border as inside and they would block the ear.
            for (std::size_t k = 0; k < p.size() && empty; ++k)
                if (k != ia && k != ib && k != ic && p[k] != a && p[k] != b && p[k] != c)
                    empty = !insideTriangle(a, b, c, p[k]);
            if (!empty) continue;
            tris.push_back({a, b, c});
            p.erase(p.begin() + std::ptrdiff_t(ib));
            clipped = true;
        }
        if (!clipped) return {};  // no ear: the outline crosses itself
    }
    // A last triangle too thin to use is left out; the others still count.
    if (cross(p[0], p[1], p[2]) > minArea) tris.push_back(p);
    return tris;
}

}  // namespace

std::vector<std::vector<glm::vec2>> splitPolygon(std::vector<glm::vec2> p, float minEdge, std::string& why) {
    const float minArea = minEdge * minEdge;
    mergeClosePoints(p, minEdge);
    if (p.size() < 3) {
        why = "it has fewer than 3 distinct points";
        return {};
    }
    float area = signedArea(p);
    if (std::abs(area) <= minArea) {
        why = "its points are collinear (no area)";
        return {};
    }
    if (area < 0) std::reverse(p.begin(), p.end());
    dropStraightPoints(p, minArea);
    if (isConvex(p)) return fan(p);
    auto tris = earClip(p, minArea);
    if (tris.empty()) why = "its outline crosses itself";
    return tris;
}

}  // namespace eng
