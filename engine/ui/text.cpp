// Text on the canvas.
#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng::ui {

// Builds a TextDraw straight in screen pixels, unlike a graphic drawn through its frame's space
// matrix. draw makes the command from a frame and an alpha, and drawUi adds the sort order and
// hands it to the sink, skipping empty or fully transparent text.
ENG_REGISTER(Text)

void Text::bind(Binder<Text>& b) {
    b.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .property("alignment", &Text::setAlignment)
        .field("wrap", &Text::wrap)
        .field("bold", &Text::bold)
        .field("richText", &Text::richText)
        .field("lineSpacing", &Text::lineSpacing)
        .field("raycastTarget", &Text::raycast);
}

void Text::setAlignment(std::string name) {
    if (auto a = parseTextAlignment(name)) {
        alignment = *a;
        return;
    }
    logWarning("text alignment '{}' is unknown (use e.g. \"Center\", \"TopLeft\", \"MiddleRight\")", name);
}

TextDraw Text::draw(const UiFrame& frame, float alpha) const {
    const UiRect screen = frame.screenRect();
    // The centre stands for middle alignment, and each side overrides one axis. Screen y grows
    // upwards here, so the top is max.y.
    glm::vec2 anchor = screen.centre();
    if (alignment.h == HAlign::Left) anchor.x = screen.min.x;
    if (alignment.h == HAlign::Right) anchor.x = screen.max.x;
    if (alignment.v == VAlign::Top) anchor.y = screen.max.y;
    if (alignment.v == VAlign::Bottom) anchor.y = screen.min.y;
    // Glyphs are made at their size on screen, so scaled canvases stay sharp.
    const float scale = frame.space.scale.y;
    TextDraw d;
    d.text = text;
    d.font = bold ? TextDraw::kBoldFont : TextDraw::kRegularFont;
    // A 32 unit font on a canvas scaled by 1.5 is made at 48 pixels. As the size already includes
    // the scale, the model below only translates.
    d.pixelSize = fontSize * scale;
    d.colour = {color.r, color.g, color.b, color.a * alpha};
    d.hAlign = alignment.h;
    d.vAlign = alignment.v;
    // Zero means no wrapping, so the width is held to at least 1 to keep a collapsed rectangle
    // from switching wrapping off.
    d.wrapWidth = wrap ? std::max(screen.size().x, 1.0f) : 0.0f;
    d.richText = richText;
    d.lineSpacing = lineSpacing;
    d.model = glm::translate(glm::mat4(1.0f), {anchor, 0.0f});
    d.unitsPerPixel = 1.0f;
    return d;
}

void Text::drawUi(const UiDrawContext& ctx) const {
    if (text.empty() || color.a * ctx.alpha <= 0) return;
    TextDraw d = draw(ctx.frame, ctx.alpha);
    d.sort = ctx.sort;
    ctx.sink.drawText(d);
}

}  // namespace eng::ui
