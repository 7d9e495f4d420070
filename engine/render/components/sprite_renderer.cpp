// Sprite renderer: one sprite draw a frame.
#include "engine/render/components/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/components/render_system.h"

namespace eng {

// Turns the component's fields into one sprite command each time draws are collected. The sprite
// is looked up by name through the render system's device on every call and is not cached here, so
// a changed name takes effect at the next call. Size and centre use that same lookup and fall back
// to zero and the object's position when it gives null.
ENG_REGISTER(SpriteRenderer)

void SpriteRenderer::bind(Binder<SpriteRenderer>& b) {
    b.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
    bindSortingLayer(b);
}

const Sprite* SpriteRenderer::resolvedSprite() const {
    if (sprite.empty()) return nullptr;
    auto* rs = engine().subsystem<RenderSystem>();
    return rs ? rs->device().sprite(sprite) : nullptr;
}

void SpriteRenderer::collectDraws(DrawSink& sink) const {
    if (sprite.empty() || color.a <= 0) return;
    SpriteDraw d;
    // May be null; the name goes along so that the renderer can look it up itself.
    d.sprite = resolvedSprite();
    d.spriteName = sprite;
    d.model = transform().localToWorld();
    d.colour = color.vec();
    d.flipX = flipX;
    d.flipY = flipY;
    d.sort = {sortingLayer.value, sortingOrder};
    d.material = material;
    sink.drawSprite(d);
}

glm::vec2 SpriteRenderer::size() const {
    const Sprite* s = resolvedSprite();
    return s ? s->worldSize() : glm::vec2(0);
}

glm::vec3 SpriteRenderer::worldCentre() const {
    const Sprite* s = resolvedSprite();
    if (!s) return transform().position();
    // The offset from pivot to middle: a pivot of (0.5, 0) on a 2 by 4 sprite gives (0, 2). Flips
    // mirror about the pivot, so flipY makes it (0, -2).
    glm::vec2 offset = (glm::vec2(0.5f) - s->pivot) * s->worldSize();
    if (flipX) offset.x = -offset.x;
    if (flipY) offset.y = -offset.y;
    return transform().transformPoint({offset, 0});
}

}  // namespace eng
