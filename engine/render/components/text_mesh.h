// Text in the world: a UTF-8 string drawn at its object's placement, with
// the small rich-text subset (<b>, <color>, <size>), anchored by alignment.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/components/sorting_layer.h"
#include "engine/render/drawable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Material;

struct TextAlignment {
    HAlign h = HAlign::Centre;
    VAlign v = VAlign::Middle;
};

// "Left", "Center", "Right" (middle row), or a row and a column joined:
// "TopLeft", "MiddleCenter", "BottomRight"... None for other names.
std::optional<TextAlignment> parseTextAlignment(std::string_view name);

class TextMesh final : public Component, public Drawable {
    ENG_COMPONENT(TextMesh)
public:
    static constexpr float kDefaultFontSize = 32.0f;       // glyph pixels
    static constexpr float kDefaultCharacterSize = 0.01f;  // world units per glyph pixel

    std::string text;
    float fontSize = kDefaultFontSize;
    float characterSize = kDefaultCharacterSize;
    Color color = Color::white();
    TextAlignment alignment{};
    bool richText = true;
    bool bold = false;
    float wrapWidth = 0;  // world units; 0 wraps only at line breaks
    SortingLayer sortingLayer{};
    int sortingOrder = 0;
    std::shared_ptr<const Material> material;

    // Unknown names are logged and leave the alignment as it was.
    void setAlignment(std::string name);
    void collectDraws(DrawSink& sink) const override;
    // The command this text hands the renderer (its text views this component).
    TextDraw draw() const;
};

}  // namespace eng
