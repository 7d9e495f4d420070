// The per-camera effect chain over the device's pool of temporary images.
#include "engine/render/components/post_process_chain.h"

#include "engine/core/game_object.h"
#include "engine/render/components/post_process_effect.h"
#include "engine/render/render_device.h"

namespace eng {
namespace {

bool coversWholeTarget(const CameraView& view) { return view.viewport == glm::vec4(0, 0, 1, 1); }

}  // namespace

std::vector<PostProcessEffect*> PostProcessChain::effectsOf(const GameObject& camera) {
    std::vector<PostProcessEffect*> out;
    for (PostProcessEffect* e : camera.getComponents<PostProcessEffect>())
        if (e->enabled()) out.push_back(e);
    return out;
}

void PostProcessChain::render(RenderDevice& device, CameraView view, const std::vector<PostProcessEffect*>& effects) {
    const glm::ivec2 size = device.drawableSize();
    RenderTarget* image = device.acquireTemporary(size.x, size.y, TargetFormat::Rgba8);
    // The final copy replaces the whole screen: a camera that does not clear
    // it all starts from what the cameras below drew.
    if (!view.clearColour || !coversWholeTarget(view)) device.blit(*device.screenTexture(), image);
    view.target = image;
    device.renderPass(view);
    for (PostProcessEffect* effect : effects) {
        RenderTarget* next = device.acquireTemporary(size.x, size.y);
        effect->process(device, *image, *next);
        device.releaseTemporary(image);
        image = next;
    }
    device.blit(*image->colour(), nullptr);
    device.releaseTemporary(image);
}

}  // namespace eng
