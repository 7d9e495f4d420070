// Draws one camera through its image effects: into a temporary image of the
// screen's size, through each enabled effect in component order, and back
// onto the screen. The render subsystem uses it for cameras with effects
// while post-processing is on.
#pragma once

#include "engine/render/camera_view.h"

#include <vector>

namespace eng {

class GameObject;
class PostProcessEffect;
class RenderDevice;

class PostProcessChain final {
public:
    // The object's enabled effects, in component order.
    static std::vector<PostProcessEffect*> effectsOf(const GameObject& camera);
    // Flushes what is queued on the device as this camera sees it, through the effects.
    static void render(RenderDevice& device, CameraView view, const std::vector<PostProcessEffect*>& effects);
};

}  // namespace eng
