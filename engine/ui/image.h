// A sprite (or a plain colour) stretched over its rectangle, tinted, with a
// fill amount (horizontal: the left part; radial: a clockwise sector from
// twelve o'clock); a sprite with a border is 9-sliced, its corners keeping
// their size.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/draw_commands.h"
#include "engine/ui/ui_graphic.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng::ui {

class Image final : public Component, public UiGraphic {
    ENG_COMPONENT(Image)
public:
    // Canvas units per world unit of a sprite: art made at twice the
    // reference density shows one reference pixel per two source pixels.
    static constexpr float kCanvasUnitsPerSpriteUnit = 100.0f;

    std::string sprite;  // empty: a plain rectangle of the colour
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool raycast = true;

    // "None", "Horizontal" or "Radial"; unknown names are logged and ignored.
    void setFillMethod(std::string name);
    static std::optional<FillMethod> parseFillMethod(std::string_view name);

    void drawUi(const UiDrawContext& context) const override;
    bool raycastTarget() const override { return raycast; }
};

}  // namespace eng::ui
