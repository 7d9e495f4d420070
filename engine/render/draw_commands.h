// What callers hand the renderer each frame: plain data, no scene objects.
// Pointers and views inside a command need only live until the call returns,
// except materials and meshes, which are shared until the next renderPass.
#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace eng {

// Draws sort by layer, then order, then submission order.
struct SortKey {
    int layer = 0;
    int order = 0;
};

enum class FillMethod { None, Horizontal, Radial };

struct SpriteDraw {
    const Sprite* sprite = nullptr;  // from RenderDevice::sprite(); when null, spriteName is looked up
    std::string_view spriteName{};
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
    bool flipX = false;  // mirrors about the pivot
    bool flipY = false;
    SortKey sort{};
    std::shared_ptr<const Material> material{};  // null: the plain sprite material
    // Set: draw 9-sliced at this size in world units (corners keep their size).
    std::optional<glm::vec2> slicedSize{};
    // UI fill: Horizontal shows the left `fillAmount` of the width; Radial shows
    // a clockwise sector from twelve o'clock (9-slicing is ignored for radial fill).
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
};

struct LineDraw {
    std::span<const glm::vec3> points{};  // in the model's space
    float startWidth = 0.1f;              // world units, linear along the length
    float endWidth = 0.1f;
    glm::vec4 startColour{1.0f};
    glm::vec4 endColour{1.0f};
    glm::mat4 model{1.0f};  // identity for points given in world space
    bool loop = false;
    SortKey sort{};
    std::shared_ptr<const Material> material{};
};

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh{};
    glm::mat4 model{1.0f};
    const Sprite* sprite = nullptr;      // texture source; or
    std::shared_ptr<Texture> texture{};  // used when sprite is null; white when both are null
    glm::vec4 colour{1.0f};              // multiplies the mesh's vertex colours
    SortKey sort{};
    std::shared_ptr<const Material> material{};
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextDraw {
    static constexpr const char* kRegularFont = "DejaVuSans";
    static constexpr const char* kBoldFont = "DejaVuSans-Bold";

    std::string_view text{};               // UTF-8
    std::string_view font = kRegularFont;  // file stem in <assets>/fonts/ or the system DejaVu folder
    float pixelSize = 32.0f;
    glm::vec4 colour{1.0f};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    float wrapWidth = 0.0f;  // pixels; 0 wraps only at '\n'
    // <b>..</b>, <color=#RRGGBB[AA]>..</color>, <color=name>, <size=N>..</size>.
    bool richText = true;
    float lineSpacing = 1.0f;
    // The anchor is the model's origin; x grows right and lines go down from it.
    glm::mat4 model{1.0f};
    float unitsPerPixel = 1.0f;  // 1 for a canvas in pixels; smaller for text in the world
    SortKey sort{};
    std::shared_ptr<const Material> material{};
};

}  // namespace eng
