// The camera's ambient-occlusion effect: darkens the picture where the
// picture itself suggests occlusion (a darker neighbourhood), optionally at
// a reduced resolution and blurred before it is combined. The settings reach
// the effect's own copy of "Materials/LBAO" only through
// UpdateMaterialProperties, so a change at run time waits for that call (or
// for the component to be enabled again). Low quality skips every camera
// effect, this one with them.
#pragma once

#include "engine/core/handle.h"
#include "engine/render/components/post_process_effect.h"

#include <glm/vec2.hpp>

#include <memory>

namespace eng {
class Engine;
class Material;
}  // namespace eng

namespace game {

class LBAO final : public eng::PostProcessEffect {
    ENG_COMPONENT(LBAO)
public:
    float threshold = 0.1f;
    float radius = 12;  // pixels of the working image; also spreads the blur
    int samples = 8;
    float intensity = 0.5f;
    float lumaProtect = 0.1f;
    bool blur = true;
    bool showAO = false;
    bool directional = false;
    glm::vec2 direction{-1, 1};
    int downsampling = 1;  // divisor of the working resolution; below 1 counts as 1
    std::shared_ptr<eng::Material> mat;

    // The effect of the scene: the one found last while it lives, else the
    // first on any camera, in tree order; none when no camera has one.
    static LBAO* instance(eng::Engine& engine);

    void onEnable() override;
    void UpdateMaterialProperties();
    void process(eng::RenderDevice& device, const eng::RenderTarget& source, eng::RenderTarget& destination) override;

    // What one frame of the effect asks of the device, so that the passes can
    // be followed without one. Images are numbered; the picture and the
    // screen have their own numbers.
    class Frame {
    public:
        static constexpr int kSource = -1;
        static constexpr int kDestination = -2;
        virtual ~Frame() = default;
        virtual int acquire(glm::ivec2 size) = 0;
        virtual void release(int image) = 0;
        virtual void pass(int from, int to, int pass) = 0;  // with the effect's material
        virtual void copy(int from, int to) = 0;            // without it
        virtual void setBlurTexture(int image) = 0;
    };
    void renderFrame(Frame& frame, glm::ivec2 sourceSize) const;

    static constexpr int kOcclusionPass = 0;
    static constexpr int kBlurFirstHalf = 1;
    static constexpr int kBlurSecondHalf = 2;
    static constexpr int kCompositePass = 3;

private:
    static inline eng::Handle<LBAO> _instance;
};

}  // namespace game
