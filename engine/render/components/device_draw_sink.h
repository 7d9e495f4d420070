// The draw sink the render subsystem hands to drawables: it passes every
// command straight to the device (or drops it when there is none).
#pragma once

#include "engine/render/drawable.h"
#include "engine/render/render_device.h"

namespace eng {

class DeviceDrawSink final : public DrawSink {
public:
    explicit DeviceDrawSink(RenderDevice* device) : device_(device) {}
    void drawSprite(const SpriteDraw& draw) override {
        if (device_) device_->drawSprite(draw);
    }
    void drawLine(const LineDraw& draw) override {
        if (device_) device_->drawLine(draw);
    }
    void drawMesh(const MeshDraw& draw) override {
        if (device_) device_->drawMesh(draw);
    }
    void drawText(const TextDraw& draw) override {
        if (device_) device_->drawText(draw);
    }

private:
    RenderDevice* device_;
};

}  // namespace eng
