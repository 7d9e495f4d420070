// The outline: the object's other drawables are asked for their draws into
// a sink of our own, which hands each on as eight solid silhouettes round
// the original, one sorting order behind it. Catching the draws rather than
// reading a sprite keeps it working for anything that draws (a skeleton's
// parts get their outline too) without knowing how each one builds its quad.
#include "engine/render/components/sprite_outline.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>

namespace eng {

ENG_REGISTER(SpriteOutline)
void SpriteOutline::bind(Binder<SpriteOutline>& b) {
    b.field("color", &SpriteOutline::color).field("width", &SpriteOutline::width);
}

namespace {

// Unit steps round a circle: the four sides and the four corners.
constexpr std::array<glm::vec2, SpriteOutline::kDirections> kSteps{glm::vec2(1, 0),
                                                                   glm::vec2(-1, 0),
                                                                   glm::vec2(0, 1),
                                                                   glm::vec2(0, -1),
                                                                   glm::vec2(0.7071f, 0.7071f),
                                                                   glm::vec2(-0.7071f, 0.7071f),
                                                                   glm::vec2(0.7071f, -0.7071f),
                                                                   glm::vec2(-0.7071f, -0.7071f)};

class SilhouetteSink final : public DrawSink {
public:
    SilhouetteSink(DrawSink& out, glm::vec4 colour, float width, std::shared_ptr<const Material> material)
        : out_(out), colour_(colour), width_(width), material_(std::move(material)) {}

    void drawSprite(const SpriteDraw& d) override {
        SpriteDraw o = d;
        o.colour = glm::vec4(glm::vec3(colour_), colour_.a * d.colour.a);
        o.material = material_;
        o.sort.order = d.sort.order - 1;
        for (const glm::vec2& step : kSteps) {
            o.model = glm::translate(glm::mat4(1.0f), glm::vec3(step * width_, 0)) * d.model;
            out_.drawSprite(o);
        }
    }

private:
    DrawSink& out_;
    glm::vec4 colour_;
    float width_;
    std::shared_ptr<const Material> material_;
};

}  // namespace

void SpriteOutline::collectDraws(DrawSink& sink) const {
    if (!isActiveAndEnabled() || color.a <= 0 || width <= 0) return;
    if (!material_) material_ = std::make_shared<Material>(kSilhouetteShader);
    SilhouetteSink silhouettes(sink, color.vec(), width, material_);
    for (const auto& c : gameObject().components()) {
        if (c.get() == this || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (const Drawable* d = c->as<Drawable>()) d->collectDraws(silhouettes);
    }
}

}  // namespace eng
