// Shader sources, variant compilation and the built-in shaders.
#include "engine/render/shader_library.h"

#include "engine/core/log.h"
#include "engine/render/texture_cache.h"

#include <fstream>
#include <sstream>

namespace eng {
namespace {

// stage() puts one of these headers first, because GLSL accepts a version line only ahead of all
// other code.
constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default float precision, so a shader without these precision
// lines would not compile there.
constexpr const char* kPhoneHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// _MainTex_ST holds the uv scale in xy and the offset in zw: (1, 1, 0, 0) leaves uvs as they are.
// GL starts uniforms at zero, so leaving it unset collapses every uv to one point.
constexpr const char* kCommonVertex = R"(
#ifdef VERTEX
in vec3 aPosition;
in vec2 aUv;
in vec4 aColour;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 _MainTex_ST;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColour = aColour;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
#endif
)";

constexpr const char* kSpriteFragment = R"(
#ifdef FRAGMENT
in vec2 vUv;
in vec4 vColour;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColour;
void main() { fragColour = texture(_MainTex, vUv) * vColour * _Color; }
#endif
)";

constexpr const char* kSolidFragment = R"(
#ifdef FRAGMENT
in vec2 vUv;
in vec4 vColour;
uniform vec4 _Color;
out vec4 fragColour;
void main() { fragColour = vColour * _Color; }
#endif
)";

// Takes only alpha from the texture. The rgb comes from the vertex colour times _Color, so the
// texture's own colours never show.
constexpr const char* kTextFragment = R"(
#ifdef FRAGMENT
in vec2 vUv;
in vec4 vColour;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColour;
void main() { fragColour = vec4(vColour.rgb, vColour.a * texture(_MainTex, vUv).a) * _Color; }
#endif
)";

// Only a version line at the very start is removed; the header from stage() takes its place. Text
// that is nothing but a version line becomes empty.
std::string withoutVersionLine(const std::string& text) {
    if (text.rfind("#version", 0) != 0) return text;
    auto eol = text.find('\n');
    return eol == std::string::npos ? std::string() : text.substr(eol + 1);
}

// Shader "sprite" with keyword GLOW in pass 1 gives "sprite|GLOW#1". Keywords are joined in the
// order given, so the same set in another order is a separate variant.
std::string variantKey(const std::string& shader, const std::vector<std::string>& keywords, int pass) {
    std::string key = shader;
    for (const std::string& k : keywords) key += "|" + k;
    return key + "#" + std::to_string(pass);
}

}  // namespace

// Compiles the fallback straight away, so a GL context must be current here. If that build fails,
// the error is logged and program() still hands out the fallback, with id 0.
ShaderLibrary::ShaderLibrary(std::string assetFolder, bool gles) : assetFolder_(std::move(assetFolder)), gles_(gles) {
    sources_["sprite"] = std::string(kCommonVertex) + kSpriteFragment;
    sources_["solid"] = std::string(kCommonVertex) + kSolidFragment;
    sources_["text"] = std::string(kCommonVertex) + kTextFragment;
    // A sprite's shape in one colour (outlines): the text shader's rule, the
    // colour with the texture's alpha alone.
    sources_["silhouette"] = std::string(kCommonVertex) + kTextFragment;
    std::string error;
    fallback_ = std::make_unique<ShaderProgram>();
    const std::string& s = sources_["sprite"];
    if (!fallback_->build(stage(s, "VERTEX", {}, 0), stage(s, "FRAGMENT", {}, 0), error))
        logError("render: the built-in sprite shader does not compile: {}", error);
}

// Forgetting the name in missing_ lets a shader that was looked up too early be found now.
// References that program() gave out for the dropped variants end here.
void ShaderLibrary::addSource(const std::string& name, const std::string& source) {
    sources_[name] = withoutVersionLine(source);
    missing_.erase(name);
    // Drop compiled variants of the old source.
    for (auto it = programs_.begin(); it != programs_.end();) {
        // The separator is part of the match: replacing "text" drops "text#0" and "text|GLOW#1"
        // but leaves "text2#0" alone.
        if (it->first.rfind(name + "|", 0) == 0 || it->first.rfind(name + "#", 0) == 0)
            it = programs_.erase(it);
        else
            ++it;
    }
}

// Looks in registered and already read sources first, then on disk. The pointer refers to a value
// inside sources_, which stays in place when other names are added.
const std::string* ShaderLibrary::source(const std::string& rawName) {
    const std::string name = TextureCache::normalisePath(rawName);
    if (auto it = sources_.find(name); it != sources_.end()) return &it->second;
    if (missing_.count(name) != 0) return nullptr;
    std::ifstream in(assetFolder_ + "/shaders/" + name + ".glsl");
    if (!in) {
        // Remembered so that later lookups skip the disk until addSource() supplies the name.
        missing_[name] = true;
        logOnce(LogLevel::Warning, fmt::format("render: no shader named '{}'; using the sprite shader", name));
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return &(sources_[name] = withoutVersionLine(text.str()));
}

// May read the file and log the missing-shader warning, as it goes through source().
bool ShaderLibrary::exists(const std::string& shader) { return source(shader) != nullptr; }

int ShaderLibrary::passCount(const std::string& shader) {
    const std::string* text = source(shader);
    // A missing shader is drawn with the fallback, which is compiled for pass 0 alone.
    if (text == nullptr) return 1;
    auto at = text->find("#pragma passes");
    if (at == std::string::npos) return 1;
    return std::max(1, std::atoi(text->c_str() + at + 14));
}

// Both stages get the same body; the stage define picks the half that is compiled. Defines must
// stand before the body so that its #ifdef lines see them.
std::string ShaderLibrary::stage(const std::string& body, const char* stageDefine,
                                 const std::vector<std::string>& keywords, int pass) const {
    std::string out = gles_ ? kPhoneHeader : kDesktopHeader;
    out += fmt::format("#define {}\n#define PASS {}\n", stageDefine, pass);
    for (const std::string& k : keywords) out += "#define " + k + " 1\n";
    // Restarts line numbering, so line numbers in compile errors count from the body and not from
    // the generated header.
    out += "#line 1\n";
    return out + body;
}

// Looks the variant up by key and builds it on the first request, which needs a current GL
// context.
const ShaderProgram& ShaderLibrary::program(const std::string& shader, const std::vector<std::string>& keywords,
                                            int pass) {
    const std::string key = variantKey(shader, keywords, pass);
    auto it = programs_.find(key);
    if (it == programs_.end()) {
        std::unique_ptr<ShaderProgram> built;
        if (const std::string* text = source(shader)) {
            built = std::make_unique<ShaderProgram>();
            std::string error;
            if (!built->build(stage(*text, "VERTEX", keywords, pass), stage(*text, "FRAGMENT", keywords, pass),
                              error)) {
                logOnce(LogLevel::Error,
                        fmt::format("render: shader '{}' failed to compile ({}); using the sprite shader: {}", key,
                                    shader, error));
                // Drops the failed program so that a null entry is cached below. The variant is
                // then not compiled again on each draw, and the return line picks the fallback for
                // it.
                built.reset();
            }
        }
        it = programs_.emplace(key, std::move(built)).first;
    }
    return it->second ? *it->second : *fallback_;
}

}  // namespace eng
