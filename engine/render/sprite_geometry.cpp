// Sprite quads as grids: one cell for a plain sprite, 3x3 for a 9-sliced one.
// Horizontal fill cuts the grid's columns; radial fill becomes a fan.
#include "engine/render/sprite_geometry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// At or below this fill nothing is drawn, which avoids emitting slivers.
constexpr float kMinFill = 1e-4f;

// Grid lines along one direction: pos[i] is the position relative to the pivot and tex[i] the
// texture coordinate there. Both vectors must keep the same length.
struct Axis {
    std::vector<float> pos;
    std::vector<float> tex;
};

// Borders come in reference pixels: world size is border / ppu, texture
// extent border * density.
Axis slicedAxis(float start, float length, float t0, float t1, float border0, float border1, float texPerPixel,
                const Sprite& sprite) {
    // From reference to texture pixels; unitsPerPixel() divides the density out again. A border of
    // 10 at density 2 and 100 pixels per unit covers 20 texture pixels and 0.1 world units.
    border0 *= sprite.density;
    border1 *= sprite.density;
    float b0 = border0 * sprite.unitsPerPixel();
    float b1 = border1 * sprite.unitsPerPixel();
    // When the borders do not fit, both shrink in proportion and the middle cell gets zero width:
    // 0.4 and 0.2 in a length of 0.3 become 0.2 and 0.1. The texture extents stay whole, so the
    // corners are squeezed, not cropped.
    if (b0 + b1 > length && b0 + b1 > 0) {
        const float shrink = length / (b0 + b1);
        b0 *= shrink;
        b1 *= shrink;
    }
    // The vertical axis runs from the bottom row's v to the top row's, usually downwards in value,
    // so the step inwards from each end needs the sign.
    const float dir = t1 > t0 ? 1.0f : -1.0f;
    return {{start, start + b0, start + length - b1, start + length},
            {t0, t0 + dir * border0 * texPerPixel, t1 - dir * border1 * texPerPixel, t1}};
}

// Keeps the part of the axis up to `cut`, splitting the cell it falls in.
void cutAxis(Axis& a, float cut) {
    Axis out;
    out.pos.push_back(a.pos[0]);
    out.tex.push_back(a.tex[0]);
    for (std::size_t i = 1; i < a.pos.size(); ++i) {
        if (a.pos[i] <= cut) {
            out.pos.push_back(a.pos[i]);
            out.tex.push_back(a.tex[i]);
            continue;
        }
        const float span = a.pos[i] - a.pos[i - 1];
        // Moves the texture coordinate by the same share as the position, so the image is cropped
        // and not squashed. With lines at 0, 0.2, 0.8 and 1, a cut at 0.5 keeps the first two and
        // adds one halfway through the middle cell.
        const float t = span > 0 ? (cut - a.pos[i - 1]) / span : 0.0f;
        out.pos.push_back(cut);
        out.tex.push_back(a.tex[i - 1] + t * (a.tex[i] - a.tex[i - 1]));
        break;
    }
    a = std::move(out);
}

glm::vec3 transform(const glm::mat4& m, float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); }

// Writes the vertices row by row from the bottom, then two triangles per cell, and returns the
// number of cells.
int emitGrid(const Axis& xs, const Axis& ys, const SpriteDraw& draw, std::uint32_t colour, GeometryBuffer& out) {
    // Mirrors positions about the pivot, which is the local origin, and leaves the uvs alone.
    // Flipping one axis also reverses the triangles' winding.
    const float fx = draw.flipX ? -1.0f : 1.0f;
    const float fy = draw.flipY ? -1.0f : 1.0f;
    for (std::size_t j = 0; j < ys.pos.size(); ++j) {
        for (std::size_t i = 0; i < xs.pos.size(); ++i) {
            out.vertices.push_back(
                {transform(draw.model, fx * xs.pos[i], fy * ys.pos[j]), {xs.tex[i], ys.tex[j]}, colour});
        }
    }
    const auto nx = static_cast<std::uint32_t>(xs.pos.size());
    int quads = 0;
    for (std::uint32_t j = 0; j + 1 < ys.pos.size(); ++j) {
        for (std::uint32_t i = 0; i + 1 < nx; ++i) {
            // Indices count from this sprite's own first vertex, not from vertices already in out.
            // A single cell has corners 0 to 3 and gives triangles 0, 1, 3 and 0, 3, 2.
            const std::uint32_t a = j * nx + i;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + nx;
            const std::uint32_t d = c + 1;
            out.indices.insert(out.indices.end(), {a, b, d, a, d, c});
            ++quads;
        }
    }
    return quads;
}

// Point on the rectangle's edge in the direction `angle`, clockwise from +y.
glm::vec2 edgePoint(glm::vec2 centre, glm::vec2 half, float angle) {
    const glm::vec2 d(std::sin(angle), std::cos(angle));
    // Distances along d to the vertical and the horizontal sides; the nearer one is the edge that
    // is hit. A direction parallel to a side gets a huge distance, so angle 0 lands on the middle
    // of the top edge.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return centre + d * std::min(tx, ty);
}

// Builds a fan around the centre from the outer ends of both axes only; inner grid lines are
// ignored, which is why slicing is switched off for radial fill.
int emitRadial(const Axis& xs, const Axis& ys, const SpriteDraw& draw, std::uint32_t colour, GeometryBuffer& out) {
    const glm::vec2 lo(xs.pos.front(), ys.pos.front());
    const glm::vec2 hi(xs.pos.back(), ys.pos.back());
    const glm::vec2 centre = (lo + hi) * 0.5f;
    const glm::vec2 half = (hi - lo) * 0.5f;
    const float end = std::clamp(draw.fillAmount, 0.0f, 1.0f) * glm::two_pi<float>();
    // Angle from +y to the top right corner, 45 degrees for a square. The other three follow by
    // symmetry, in rising order.
    const float corner = std::atan2(half.x, half.y);
    std::vector<float> angles{0.0f};
    for (float a : {corner, glm::pi<float>() - corner, glm::pi<float>() + corner, glm::two_pi<float>() - corner}) {
        // Each corner the sweep passes needs its own vertex, or the fan would cut straight across
        // it. A square at fill 0.5 gets angles 0, 45, 135 and 180 degrees.
        if (a < end) angles.push_back(a);
    }
    angles.push_back(end);

    const float fx = draw.flipX ? -1.0f : 1.0f;
    const float fy = draw.flipY ? -1.0f : 1.0f;
    auto vertexAt = [&](glm::vec2 p) {
        // The lower bound avoids dividing by zero for a sprite without width or height.
        const glm::vec2 t = (p - lo) / glm::max(hi - lo, glm::vec2(1e-9f));
        const glm::vec2 uv(xs.tex.front() + t.x * (xs.tex.back() - xs.tex.front()),
                           ys.tex.front() + t.y * (ys.tex.back() - ys.tex.front()));
        return RenderVertex{transform(draw.model, fx * p.x, fy * p.y), uv, colour};
    };
    out.vertices.push_back(vertexAt(centre));
    for (float a : angles) out.vertices.push_back(vertexAt(edgePoint(centre, half, a)));
    const auto fanPoints = static_cast<std::uint32_t>(angles.size());
    // Vertex 0 is the centre and the edge points follow from 1, so n points make n - 1 triangles.
    for (std::uint32_t k = 1; k < fanPoints; ++k) out.indices.insert(out.indices.end(), {0u, k, k + 1});
    // Two fan triangles count as one quad.
    const auto triangles = static_cast<int>(fanPoints) - 1;
    // Rounded up: three triangles count as two quads.
    return (triangles + 1) / 2;
}

}  // namespace

// Appends the sprite's vertices and indices to out and returns the quad count, 0 when the fill
// leaves nothing to draw. Without a fill method fillAmount is ignored.
int buildSpriteGeometry(const Sprite& sprite, const SpriteDraw& draw, GeometryBuffer& out) {
    if (draw.fill != FillMethod::None && draw.fillAmount <= kMinFill) return 0;
    // A given slicedSize replaces the natural size even when the sprite has no border; it is then
    // stretched as one cell.
    const glm::vec2 size = draw.slicedSize.value_or(sprite.worldSize());
    const glm::vec2 origin = -sprite.pivot * size;
    const glm::vec4 uv = sprite.uvRect;  // v0 is the top row
    const glm::vec2 texPerPixel((uv.z - uv.x) / std::max(sprite.pixelSize.x, 1.0f),
                                (uv.w - uv.y) / std::max(sprite.pixelSize.y, 1.0f));
    const std::uint32_t colour = packColour(draw.colour);

    const bool sliced = draw.slicedSize.has_value() && sprite.border.has_value() && draw.fill != FillMethod::Radial;
    Axis xs{{origin.x, origin.x + size.x}, {uv.x, uv.z}};
    // v grows downwards in the texture while y grows upwards, so the bottom edge takes uv.w and
    // the top edge uv.y.
    Axis ys{{origin.y, origin.y + size.y}, {uv.w, uv.y}};
    if (sliced) {
        const NineSliceBorder& b = *sprite.border;
        xs = slicedAxis(origin.x, size.x, uv.x, uv.z, b.left, b.right, texPerPixel.x, sprite);
        ys = slicedAxis(origin.y, size.y, uv.w, uv.y, b.bottom, b.top, texPerPixel.y, sprite);
    }
    // A full radial fill falls through to the plain grid, which covers the same rectangle.
    if (draw.fill == FillMethod::Radial && draw.fillAmount < 1.0f) return emitRadial(xs, ys, draw, colour, out);
    // Cutting after slicing keeps the left border at its proper width while the bar fills. The cut
    // is made before flipping, so with flipX the bar grows from the right.
    if (draw.fill == FillMethod::Horizontal && draw.fillAmount < 1.0f)
        cutAxis(xs, origin.x + std::clamp(draw.fillAmount, 0.0f, 1.0f) * size.x);
    return emitGrid(xs, ys, draw, colour, out);
}

}  // namespace eng
