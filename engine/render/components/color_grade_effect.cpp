// Colour grading: one full-screen pass with a shader of its own, registered
// with the device the first time it is needed.
#include "engine/render/components/color_grade_effect.h"

#include "engine/render/material.h"
#include "engine/render/render_device.h"

namespace eng {
namespace {

constexpr const char* kColorGradeSource = R"(
#ifdef VERTEX
in vec3 aPosition;
in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
uniform float _Saturation;
out vec4 fragColour;
void main() {
    vec4 c = texture(_MainTex, vUv);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColour = vec4(clamp(mix(vec3(grey), c.rgb, _Saturation), 0.0, 1.0) * _Tint.rgb, c.a);
}
#endif
)";

}  // namespace

ENG_REGISTER(ColorGradeEffect)

void ColorGradeEffect::bind(Binder<ColorGradeEffect>& b) {
    b.field("tint", &ColorGradeEffect::tint).field("saturation", &ColorGradeEffect::saturation);
}

void ColorGradeEffect::process(RenderDevice& device, const RenderTarget& source, RenderTarget& destination) {
    // Asking the device whether it knows the shader would log it as missing;
    // the source goes in once per effect and device instead.
    if (registeredOn_ != &device) {
        device.addShaderSource(kShader, kColorGradeSource);
        registeredOn_ = &device;
    }
    if (!material_) {
        material_ = std::make_shared<Material>(kShader);
        material_->setBlend(BlendMode::Opaque);
    }
    material_->setColour("_Tint", tint.vec());
    material_->setFloat("_Saturation", saturation);
    device.blit(*source.colour(), &destination, material_.get());
}

}  // namespace eng
