// One linked GL program (a shader variant for one pass) and its uniforms,
// looked up by material property id.
#pragma once

#include <glm/mat4x4.hpp>

#include <string>
#include <unordered_map>

namespace eng {

class ShaderProgram final {
public:
    struct Uniform {
        int location = -1;
        unsigned type = 0;     // GL type enum
        int textureUnit = -1;  // for samplers
    };

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure gives false and fills error.
    bool build(const std::string& vertex, const std::string& fragment, std::string& error);

    unsigned id() const { return id_; }
    const Uniform* uniform(int propertyId) const;
    const std::unordered_map<int, Uniform>& uniforms() const { return uniforms_; }
    int viewProjection() const { return viewProjection_; }
    int model() const { return model_; }

private:
    void readUniforms();

    unsigned id_ = 0;
    std::unordered_map<int, Uniform> uniforms_;
    int viewProjection_ = -1;
    int model_ = -1;
};

}  // namespace eng
