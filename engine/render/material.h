// A material: a shader by name, named properties (floats, ints, vectors,
// colours, textures) and keywords that pick a compiled variant of the shader.
// Property names are interned to ints once (propertyId) so hot paths avoid strings.
#pragma once

#include "engine/render/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

class Material final {
public:
    using Value = std::variant<float, int, glm::vec4, std::shared_ptr<Texture>>;

    // Built-in shader names.
    static constexpr const char* kSpriteShader = "sprite";
    static constexpr const char* kSolidShader = "solid";
    static constexpr const char* kTextShader = "text";

    explicit Material(std::string shader = kSpriteShader) : shader_(std::move(shader)) {}

    static int propertyId(std::string_view name);
    static const std::string& propertyName(int id);

    const std::string& shader() const { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }

    void setFloat(int id, float v) { set(id, v); }
    void setInt(int id, int v) { set(id, v); }
    void setVector(int id, glm::vec4 v) { set(id, v); }
    void setColour(int id, glm::vec4 v) { set(id, v); }
    void setTexture(int id, std::shared_ptr<Texture> t) { set(id, std::move(t)); }
    void setFloat(std::string_view n, float v) { setFloat(propertyId(n), v); }
    void setInt(std::string_view n, int v) { setInt(propertyId(n), v); }
    void setVector(std::string_view n, glm::vec4 v) { setVector(propertyId(n), v); }
    void setColour(std::string_view n, glm::vec4 v) { setColour(propertyId(n), v); }
    void setTexture(std::string_view n, std::shared_ptr<Texture> t) { setTexture(propertyId(n), std::move(t)); }

    // Reads give the fallback when the property is unset or of another type
    // (an int reads as a float and the other way round).
    float getFloat(int id, float fallback = 0) const;
    int getInt(int id, int fallback = 0) const;
    glm::vec4 getVector(int id, glm::vec4 fallback = glm::vec4(0)) const;
    glm::vec4 getColour(int id, glm::vec4 fallback = glm::vec4(1)) const { return getVector(id, fallback); }
    std::shared_ptr<Texture> getTexture(int id) const;
    bool hasProperty(int id) const { return lookup(id) != nullptr; }
    bool hasProperty(std::string_view n) const { return hasProperty(propertyId(n)); }

    // "_Color" tints everything drawn with the material; "_MainTex_ST" is the
    // main texture's scale (xy) and offset (zw).
    glm::vec4 colour() const;
    void setColour(glm::vec4 c);
    void setTextureOffset(glm::vec2 offset);
    void setTextureScale(glm::vec2 scale);

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    void setKeyword(std::string_view keyword, bool on) { on ? enableKeyword(keyword) : disableKeyword(keyword); }
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }  // sorted

    BlendMode blend() const { return blend_; }
    void setBlend(BlendMode b) { blend_ = b; }

    struct Property {
        int id;
        Value value;
    };
    const std::vector<Property>& properties() const { return properties_; }

private:
    void set(int id, Value v);
    const Value* lookup(int id) const;

    std::string shader_;
    std::vector<Property> properties_;
    std::vector<std::string> keywords_;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng
