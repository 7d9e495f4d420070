// Ambient occlusion read from the picture itself: a pixel is darkened by how
// much darker its neighbourhood is (beyond a threshold), bright pixels are
// protected, and the occlusion may be blurred before it is combined.
// Pass 0: occlusion (the final picture, or with LBAO_BLUR_ON the occlusion
// factor alone); passes 1 and 2: the blur's two halves; pass 3: the picture
// times the blurred factor from _BlurTex.
#pragma passes 4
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
uniform sampler2D _BlurTex;
uniform float _Threshold;
uniform int _Samples;
uniform float _Radius;
uniform float _Intensity;
uniform float _LumaProtect;
uniform float _BlurSpread;
uniform vec4 _Direction;
out vec4 fragColour;

// Unit offsets along a golden-angle spiral (sample i at radius sqrt((i + 0.5) / 16)),
// so the pass does no trigonometry per pixel.
const int kMaxSamples = 16;
const vec2 kSpiral[16] = vec2[16](
    vec2(0.177, 0.000), vec2(-0.226, 0.207), vec2(0.035, -0.394), vec2(0.285, 0.371),
    vec2(-0.522, -0.092), vec2(0.495, -0.315), vec2(-0.165, 0.616), vec2(-0.316, -0.608),
    vec2(0.685, 0.250), vec2(-0.712, 0.294), vec2(0.343, -0.734), vec2(0.254, 0.809),
    vec2(-0.765, -0.443), vec2(0.897, -0.197), vec2(-0.548, 0.779), vec2(-0.126, -0.976));

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// 1 where nothing occludes, down to 1 - intensity.
float occlusionFactor(vec2 uv) {
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec3 centre = texture(_MainTex, uv).rgb;
    float lc = luma(centre);
    int count = clamp(_Samples, 1, kMaxSamples);
    float occlusion = 0.0;
#ifdef LBAO_DIRECTIONAL
    vec2 lean = _Direction.xy * 0.5;
#else
    vec2 lean = vec2(0.0);
#endif
    for (int i = 0; i < kMaxSamples; ++i) {
        if (i >= count) break;
        // Fewer samples stride through the spiral, so they still reach the whole radius.
        vec2 offset = (kSpiral[(i * kMaxSamples) / count] + lean) * _Radius * texel;
        float ls = luma(texture(_MainTex, uv + offset).rgb);
        occlusion += max(lc - ls - _Threshold, 0.0);
    }
    occlusion = clamp(occlusion / float(count) * 4.0, 0.0, 1.0);
    float protect = smoothstep(_LumaProtect, 1.0, lc);
    return 1.0 - occlusion * _Intensity * (1.0 - protect);
}

// Three taps between texels: the filtering reads two texels for each, so
// five texels are weighed for three reads.
vec4 blurAlong(vec2 axis) {
    vec2 step = axis * _BlurSpread / vec2(textureSize(_MainTex, 0));
    return texture(_MainTex, vUv) * 0.4 + (texture(_MainTex, vUv + step * 1.2) + texture(_MainTex, vUv - step * 1.2)) * 0.3;
}

vec4 shade(vec3 picture, float factor) {
#ifdef LBAO_DEBUG_ON
    return vec4(vec3(factor), 1.0);
#else
    return vec4(picture * factor, 1.0);
#endif
}

void main() {
#if PASS == 0
    float factor = occlusionFactor(vUv);
#ifdef LBAO_BLUR_ON
    fragColour = vec4(vec3(factor), 1.0);
#else
    fragColour = shade(texture(_MainTex, vUv).rgb, factor);
#endif
#elif PASS == 1
    fragColour = blurAlong(vec2(1.0, 0.0));
#elif PASS == 2
    fragColour = blurAlong(vec2(0.0, 1.0));
#else
    fragColour = shade(texture(_MainTex, vUv).rgb, texture(_BlurTex, vUv).r);
#endif
}
#endif
