// A label on the canvas: a UTF-8 string laid out in its rectangle by
// alignment, wrapped at the rectangle's width when asked, bold or regular,
// with the small rich-text subset.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/components/text_mesh.h"
#include "engine/ui/ui_graphic.h"

#include <string>

namespace eng::ui {

class Text final : public Component, public UiGraphic {
    ENG_COMPONENT(Text)
public:
    static constexpr float kDefaultFontSize = 32.0f;  // canvas units

    std::string text;
    float fontSize = kDefaultFontSize;
    Color color = Color::black();
    TextAlignment alignment{};
    bool wrap = true;
    bool bold = false;
    bool richText = true;
    float lineSpacing = 1.0f;
    bool raycast = true;

    void setAlignment(std::string name);
    // The command for a frame (its text views this component).
    TextDraw draw(const UiFrame& frame, float alpha) const;

    void drawUi(const UiDrawContext& context) const override;
    bool raycastTarget() const override { return raycast; }
};

}  // namespace eng::ui
