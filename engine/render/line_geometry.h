// Turns a polyline into a strip of triangles with mitred joins.
#pragma once

#include "engine/render/draw_commands.h"
#include "engine/render/geometry_buffer.h"

namespace eng {

// Appends the line's triangles (widths in world units, measured in the
// world's xy plane); gives the number of segments written.
int buildLineGeometry(const LineDraw& line, GeometryBuffer& out);

}  // namespace eng
