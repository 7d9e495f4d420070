// Tinting an object's renderers.
#include "game/environment/color_changer.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/components/line_renderer.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/sprite_renderer.h"

namespace game {
namespace {

// Gathers the sprite, mesh and line renderers under an object once, on awake, and writes one
// colour into them. Later colour changes walk that stored list instead of searching again, so a
// renderer added afterwards keeps its own colour until awake runs again.
template <class R>
void collect(eng::GameObject& root, std::vector<eng::Handle<eng::Component>>& out) {
    for (R* r : root.getComponentsInChildren<R>(true)) out.emplace_back(r);
}

}  // namespace

ENG_REGISTER(ColorChanger)
void ColorChanger::bind(eng::Binder<ColorChanger>& b) {
    // `ChangeColor` is overloaded, so the cast picks the form without arguments, which applies the
    // stored `childrenColor`.
    b.field("childrenColor", &ColorChanger::childrenColor)
        .op("ChangeColor", static_cast<void (ColorChanger::*)()>(&ColorChanger::ChangeColor));
}

void ColorChanger::awake() {
    renderers.clear();
    collect<eng::SpriteRenderer>(gameObject(), renderers);
    collect<eng::MeshRenderer>(gameObject(), renderers);
    collect<eng::LineRenderer>(gameObject(), renderers);
    ChangeColor();
}

void ColorChanger::ChangeColor(eng::Color colour) {
    // Stored first, because the call below reads the colour from this field.
    childrenColor = colour;
    ChangeColor();
}

void ColorChanger::ChangeColor() {
    for (const auto& handle : renderers) {
        eng::Component* c = handle.get();
        // A handle whose renderer is gone gives null and is skipped; the rest are still tinted.
        if (c == nullptr) continue;
        if (auto* s = c->as<eng::SpriteRenderer>()) {
            s->color = childrenColor;
        } else if (auto* m = c->as<eng::MeshRenderer>()) {
            m->color = childrenColor;
        } else if (auto* l = c->as<eng::LineRenderer>()) {
            // Both ends get the same colour, so the line shows no gradient.
            l->startColor = l->endColor = childrenColor;
        }
    }
}

}  // namespace game
