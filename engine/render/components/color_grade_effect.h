// A camera effect that grades colour: a saturation (0 grey, 1 as drawn,
// above 1 richer) then a multiplying tint.
#pragma once

#include "engine/core/color.h"
#include "engine/render/components/post_process_effect.h"

#include <memory>

namespace eng {

class Material;

class ColorGradeEffect final : public PostProcessEffect {
    ENG_COMPONENT(ColorGradeEffect)
public:
    static constexpr const char* kShader = "color_grade";

    Color tint = Color::white();
    float saturation = 1;

    void process(RenderDevice& device, const RenderTarget& source, RenderTarget& destination) override;

private:
    std::shared_ptr<Material> material_;
    const RenderDevice* registeredOn_ = nullptr;  // compared, never followed
};

}  // namespace eng
