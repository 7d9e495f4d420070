// What a drawing component offers the render subsystem: every frame, each
// drawable hands its draws (in world space, with its sorting key) to a sink.
// The sink forwards them to the RenderDevice, or keeps them for a test.
#pragma once

#include "engine/render/draw_commands.h"

namespace eng {

// Receives draw commands; what a command points at needs to live only until
// the call returns (materials and meshes are shared, as for the device).
class DrawSink {
public:
    virtual ~DrawSink() = default;
    virtual void drawSprite(const SpriteDraw& draw) = 0;
    virtual void drawLine(const LineDraw&) {}
    virtual void drawMesh(const MeshDraw&) {}
    virtual void drawText(const TextDraw&) {}
};

// Mixed into components that draw; the render subsystem finds them on objects.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void collectDraws(DrawSink& sink) const = 0;
};

}  // namespace eng
