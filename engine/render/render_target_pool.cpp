// The temporary target pool.
#include "engine/render/render_target_pool.h"

#include "engine/core/log.h"

#include <algorithm>

namespace eng {
namespace {

// Lends out render targets and keeps returned ones for reuse. acquire() marks an entry used,
// release() frees it for the next matching request, and endFrame() ages idle entries and drops old
// ones.
constexpr int kMaxIdleFrames = 3;

}  // namespace

// Size, format and depth must match exactly. A reused target still holds its old pixels. The
// pointer stays valid as the list grows, since entries own targets through unique_ptr.
RenderTarget* RenderTargetPool::acquire(int width, int height, TargetFormat format, bool depth) {
    for (Entry& e : entries_) {
        const RenderTarget& t = *e.target;
        if (!e.used && t.width() == width && t.height() == height && t.format() == format && t.hasDepth() == depth) {
            e.used = true;
            e.idleFrames = 0;
            return e.target.get();
        }
    }
    entries_.push_back({std::make_unique<RenderTarget>(width, height, format, depth, 0, context_), true, 0});
    return entries_.back().target.get();
}

void RenderTargetPool::release(RenderTarget* target) {
    for (Entry& e : entries_) {
        if (e.target.get() == target) {
            if (!e.used) logWarning("render: temporary target released twice");
            e.used = false;
            return;
        }
    }
    if (target != nullptr) logWarning("render: released a target that is not a temporary");
}

void RenderTargetPool::endFrame() {
    for (Entry& e : entries_) {
        if (!e.used) ++e.idleFrames;
    }
    // A target released during a frame reaches a count of 4 at the fourth endFrame() and is freed
    // there.
    std::erase_if(entries_, [](const Entry& e) { return !e.used && e.idleFrames > kMaxIdleFrames; });
}

std::size_t RenderTargetPool::inUse() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.used; }));
}

}  // namespace eng
