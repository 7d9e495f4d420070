// Compiling, linking and reflecting GL programs.
#include "engine/render/shader_program.h"

#include "engine/render/gl_api.h"
#include "engine/render/material.h"

#include <vector>

namespace eng {
namespace {

// Attribute slots shared by every vertex stream of the renderer.
constexpr GLuint kPositionSlot = 0;
constexpr GLuint kUvSlot = 1;
constexpr GLuint kColourSlot = 2;
// Size of the name buffer including the terminating zero; GL cuts longer uniform names to fit.
constexpr GLsizei kMaxNameLength = 256;

// Gives a shader object that the caller must delete, or 0 with error filled and nothing left to
// free.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length GL reports counts the terminating zero and may be 0, so at least one byte is
        // kept; c_str() below then ends the text at the first zero.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool isSampler(GLenum type) { return type == GL_SAMPLER_2D; }

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

// Meant to run once per object, as id_ is overwritten without deleting an earlier program. Needs a
// current GL context.
bool ShaderProgram::build(const std::string& vertex, const std::string& fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // Attribute bindings take effect at link time, so they must come before glLinkProgram. A name
    // the shader does not use is ignored.
    glBindAttribLocation(id_, kPositionSlot, "aPosition");
    glBindAttribLocation(id_, kUvSlot, "aUv");
    glBindAttribLocation(id_, kColourSlot, "aColour");
    glLinkProgram(id_);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(id_);
        // Back to 0 so that the destructor does not delete the program a second time.
        id_ = 0;
        return false;
    }
    readUniforms();
    return true;
}

// Fills the lookup tables from the uniforms the linker kept; one that the shader declares but
// never uses does not appear.
void ShaderProgram::readUniforms() {
    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    // Raised before use, so samplers reported as _NoiseTex, _MainTex, _MaskTex get units 1, 0 and
    // 2.
    int nextUnit = 0;
    // glUniform1i writes to the program in use, so this one must be bound first. It stays bound
    // afterwards.
    glUseProgram(id_);
    for (GLint i = 0; i < count; ++i) {
        char name[kMaxNameLength] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, static_cast<GLuint>(i), kMaxNameLength, nullptr, &size, &type, name);
        std::string n = name;
        // GL reports an array as "uWeights[0]"; cutting at the bracket files it under "uWeights".
        if (auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
        Uniform u;
        u.location = glGetUniformLocation(id_, n.c_str());
        u.type = type;
        if (isSampler(type)) {
            // _MainTex always sits on unit 0; other samplers follow.
            u.textureUnit = n == "_MainTex" ? 0 : ++nextUnit;
            glUniform1i(u.location, u.textureUnit);
        }
        // The two matrices are kept out of uniforms_, so code that walks uniforms() does not meet
        // them among the material's properties.
        if (n == "uViewProj")
            viewProjection_ = u.location;
        else if (n == "uModel")
            model_ = u.location;
        else
            uniforms_[Material::propertyId(n)] = u;
    }
}

// Null when the program has no active uniform for that property. The pointer refers into uniforms_
// and lives as long as this object.
const ShaderProgram::Uniform* ShaderProgram::uniform(int propertyId) const {
    auto it = uniforms_.find(propertyId);
    return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace eng
