// An offscreen image to draw into: a colour texture and an optional depth
// buffer. A multisampled target draws into a renderbuffer and is resolved
// into its colour texture on demand.
#pragma once

#include "engine/render/texture.h"

#include <memory>

namespace eng {

enum class TargetFormat { Rgba8, Rgba16F };

class RenderTarget final {
public:
    // With no live context this makes an inert target that keeps its size.
    RenderTarget(int width, int height, TargetFormat format, bool depth, int samples,
                 const Texture::ContextToken& context);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TargetFormat format() const { return format_; }
    bool hasDepth() const { return depth_; }
    int samples() const { return samples_; }
    const std::shared_ptr<Texture>& colour() const { return colour_; }

    // The framebuffer to draw into (the multisampled one when there is one).
    unsigned drawFramebuffer() const { return msaaFbo_ != 0 ? msaaFbo_ : fbo_; }
    // The single-sampled framebuffer holding the colour texture.
    unsigned resolvedFramebuffer() const { return fbo_; }
    // Copies the multisampled image into the colour texture (no-op otherwise).
    void resolve() const;
    bool live() const { return fbo_ != 0 && !context_.expired(); }

private:
    int width_;
    int height_;
    TargetFormat format_;
    bool depth_;
    int samples_;
    Texture::ContextToken context_;
    std::shared_ptr<Texture> colour_;
    unsigned fbo_ = 0;
    unsigned depthRb_ = 0;
    unsigned msaaFbo_ = 0;
    unsigned msaaColourRb_ = 0;
    unsigned msaaDepthRb_ = 0;
};

}  // namespace eng
