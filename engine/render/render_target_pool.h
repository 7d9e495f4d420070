// Temporary render targets for post-processing, reused by size and format.
// Targets unused for a few frames are freed.
#pragma once

#include "engine/render/render_target.h"

#include <memory>
#include <vector>

namespace eng {

class RenderTargetPool final {
public:
    explicit RenderTargetPool(Texture::ContextToken context) : context_(std::move(context)) {}

    RenderTarget* acquire(int width, int height, TargetFormat format, bool depth);
    // Releasing a target the pool does not know (or twice) is logged and ignored.
    void release(RenderTarget* target);
    // Called once a frame: frees free targets that sat unused too long.
    void endFrame();
    void clear() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    std::size_t inUse() const;

private:
    struct Entry {
        std::unique_ptr<RenderTarget> target;
        bool used = false;
        int idleFrames = 0;
    };
    Texture::ContextToken context_;
    std::vector<Entry> entries_;
};

}  // namespace eng
