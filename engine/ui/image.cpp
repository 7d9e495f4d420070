// Image: a stretched or 9-sliced sprite with fill.
#include "engine/ui/image.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_draw_math.h"

#include <algorithm>
#include <array>
#include <utility>

namespace eng::ui {

// Turns a laid-out frame into one SpriteDraw for the sink. The rectangle stays in canvas units,
// and the frame's space matrix carries it to the screen. Nothing is drawn when the combined alpha,
// the sprite or the rectangle is empty, which also keeps zero sizes out of the divisions below.
ENG_REGISTER(Image)

void Image::bind(Binder<Image>& b) {
    b.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .property("fillMethod", &Image::setFillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("raycastTarget", &Image::raycast);
}

std::optional<FillMethod> Image::parseFillMethod(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, FillMethod>, 3> kMethods{
        {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal}, {"Radial", FillMethod::Radial}}};
    for (const auto& [n, m] : kMethods)
        if (n == name) return m;
    return std::nullopt;
}

// An unknown name leaves the current method in place, so a misspelt scene value costs a warning
// and not the fill already set.
void Image::setFillMethod(std::string name) {
    if (auto m = parseFillMethod(name)) {
        fillMethod = *m;
        return;
    }
    logWarning("image fill method '{}' is unknown (None, Horizontal or Radial)", name);
}

void Image::drawUi(const UiDrawContext& ctx) const {
    const float alpha = color.a * ctx.alpha;
    if (alpha <= 0 || !ctx.device) return;
    // With no sprite named, the device's white sprite is tinted instead, so plain rectangles take
    // the same path as pictures.
    const Sprite* s = sprite.empty() ? ctx.device->whiteSprite() : ctx.device->sprite(sprite);
    if (!s || s->pixelSize.x <= 0 || s->pixelSize.y <= 0) return;
    const UiRect& r = ctx.frame.rect;
    const glm::vec2 size = r.size();
    if (size.x <= 0 || size.y <= 0) return;

    SpriteDraw d;
    d.sprite = s;
    d.colour = {color.r, color.g, color.b, alpha};
    d.sort = ctx.sort;
    d.fill = fillMethod;
    d.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    // The sprite is drawn about its pivot: put the pivot where it falls in the rectangle.
    const glm::mat4 place = glm::translate(spaceMatrix(ctx.frame.space), {r.at(s->pivot), 0.0f});
    // A sliced sprite gets a fixed scale and its size separately, so its borders do not stretch: a
    // 300 by 50 rectangle becomes a slicedSize of 3 by 0.5 at scale 100. Otherwise the scale
    // itself stretches the sprite, and a radial fill takes that path even with a border.
    if (s->border && fillMethod != FillMethod::Radial) {
        d.model = glm::scale(place, {kCanvasUnitsPerSpriteUnit, kCanvasUnitsPerSpriteUnit, 1.0f});
        d.slicedSize = size / kCanvasUnitsPerSpriteUnit;
    } else {
        d.model = glm::scale(place, {size / s->worldSize(), 1.0f});
    }
    ctx.sink.drawSprite(d);
}

}  // namespace eng::ui
