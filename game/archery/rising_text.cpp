// Rising score texts.
#include "game/archery/rising_text.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/text_mesh.h"
#include "engine/scene/scene_manager.h"
#include "game/archery/archery_names.h"

#include <algorithm>

namespace game {

// Moves a text up at a steady speed, fades it and destroys its object once alpha is used up. spawn
// is the way in: it makes the object from a template, names and places it and writes the text;
// start then sets the speed and the fade, and update does the rest frame by frame.
ENG_REGISTER(RisingText)
void RisingText::bind(eng::Binder<RisingText>& b) {
    b.field("life_loss", &RisingText::life_loss).field("color", &RisingText::color);
}

void RisingText::start() {
    alpha = 1;
    crds_delta = kRise;
    // Half of alpha goes each second, so the text lasts about two seconds. This replaces a
    // life_loss bound by the template.
    life_loss = kLifeLossPerSecond;
    if (eng::GameObject* c = engine().findIncludingInactive(archery_names::kMainCamera))
        cam = c->getComponent<eng::Camera>();
    applyAlpha();
}

void RisingText::update() {
    const float dt = engine().time().deltaTime;
    transform().setPosition(transform().position() + crds_delta * dt);
    alpha -= dt * life_loss;
    applyAlpha();
    if (alpha <= 0) {
        engine().destroy(&gameObject());
        return;
    }
    // The cameras here look straight along +z, so facing one is taking its turn.
    if (eng::Camera* c = cam.get()) transform().setRotation(c->transform().rotation());
}

// Writes the bound colour with the current alpha, held at 0 because the last step can take alpha
// below it.
void RisingText::applyAlpha() {
    for (auto* mesh : gameObject().getComponentsInChildren<eng::TextMesh>(true))
        mesh->color = eng::Color{color.r, color.g, color.b, std::max(alpha, 0.0f)};
}

eng::GameObject* RisingText::spawn(eng::Engine& engine, const eng::TemplateRef& templ, const glm::vec3& position,
                                   const std::string& name, const std::string& text) {
    eng::GameObject* o = templ ? engine.scenes().instantiate(templ) : nullptr;
    if (!o) {
        eng::logWarning("RisingText: no template for the text '{}'", text);
        return nullptr;
    }
    o->setName(name);
    o->transform().setPosition(position);
    for (auto* mesh : o->getComponentsInChildren<eng::TextMesh>(true)) mesh->text = text;
    return o;
}

}  // namespace game
