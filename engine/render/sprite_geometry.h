// Turns sprite draws (plain, 9-sliced, filled) into world-space triangles.
#pragma once

#include "engine/render/draw_commands.h"
#include "engine/render/geometry_buffer.h"

namespace eng {

// Appends the sprite's triangles; gives the number of quads (cells or fan
// pairs) written, 0 when nothing is visible.
int buildSpriteGeometry(const Sprite& sprite, const SpriteDraw& draw, GeometryBuffer& out);

}  // namespace eng
