// Fuzzes the skeleton loader and what a loaded skeleton feeds: every skin is
// worn and every animation played, mixed into the next and posed, so data the
// loader lets through must also be safe to animate.
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "fuzz/fuzz_log.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {
constexpr float kStepSeconds = 0.1f;
constexpr int kStepsPerAnimation = 12;
constexpr float kMixSeconds = 0.2f;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogUnlessAsked();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = eng::SkeletonJson::parse(text, "fuzz.json");
    if (!parsed) return 0;
    std::shared_ptr<const eng::SkeletonData> skeletonData = parsed;
    eng::Skeleton skeleton(skeletonData);
    for (const auto& skin : skeletonData->skins) skeleton.setSkin(skin.name);
    eng::AnimationState state(skeletonData);
    state.setDefaultMix(kMixSeconds);
    std::vector<eng::SpriteDraw> draws;
    for (const auto& animation : skeletonData->animations) {
        state.setAnimation(0, animation.name, true);
        state.addAnimation(1, animation.name, false, kStepSeconds);
        for (int i = 0; i < kStepsPerAnimation; ++i) {
            state.update(kStepSeconds);
            skeleton.resetToBase();
            state.apply(skeleton);
            skeleton.updateWorldTransform();
            draws.clear();
            skeleton.collectDraws(glm::mat4(1.0f), {}, draws);
        }
    }
    return 0;
}
