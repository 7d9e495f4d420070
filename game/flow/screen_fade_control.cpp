// The overlay is one quad over the whole viewport in pixel space, drawn as a
// screen pass placed before the interface's.
#include "game/flow/screen_fade_control.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/render_system.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite.h"
#include "engine/timing/tween_service.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace game {

namespace {
// Loads a material, keeps a copy of it and draws it over the viewport through a named screen pass.
// The pass shares that copy, so a change made by setAlpha shows at the next draw without
// installing the pass again. Enabling, disabling and destroying all go through install, which adds
// or removes the pass.
constexpr float kFadeSeconds = 0.5f;
}

ENG_REGISTER(ScreenFadeControl)
void ScreenFadeControl::bind(eng::Binder<ScreenFadeControl>& b) {
    b.field("fadeMaterial", &ScreenFadeControl::fadeMaterial).op("FadeTo", &ScreenFadeControl::FadeTo);
}

// Reads 0 until start has loaded the material, and for good if it could not.
float ScreenFadeControl::alpha() const { return material_ ? material_->colour().a : 0.0f; }

// Out-of-range values are clamped, so 1.4 becomes 1. Before the material is loaded the call has no
// effect.
void ScreenFadeControl::setAlpha(float a) {
    if (!material_) return;
    glm::vec4 c = material_->colour();
    c.a = std::clamp(a, 0.0f, 1.0f);
    material_->setColour(c);
}

void ScreenFadeControl::FadeTo(double to) {
    // Starts from the current alpha, so a new fade does not jump; going from 0.3 to 1 still takes
    // the full half second.
    engine().tweens().value(*this, alpha(), float(to), kFadeSeconds, [this](float a) { setAlpha(a); });
}

void ScreenFadeControl::start() {
    if (fadeMaterial.empty()) return;
    auto loaded = eng::MaterialLibrary::load(engine().resources(), fadeMaterial);
    if (!loaded) {
        eng::logWarning("ScreenFadeControl: no material '{}'; no overlay", fadeMaterial);
        return;
    }
    material_ = std::make_shared<eng::Material>(*loaded);
    // An onEnable before this point found no material and installed nothing, so start makes up for
    // it, but only if the component is active now.
    install(enabled() && gameObject().activeInHierarchy());
}

void ScreenFadeControl::onEnable() { install(true); }
void ScreenFadeControl::onDisable() { install(false); }
void ScreenFadeControl::onDestroy() { install(false); }

void ScreenFadeControl::install(bool on) {
    auto* rs = engine().subsystem<eng::RenderSystem>();
    if (!rs) return;
    // Being switched on without a material also ends here, so the pass exists only when it has
    // something to draw.
    if (!on || !material_) {
        rs->removeScreenPass(kPassName);
        return;
    }
    std::shared_ptr<const eng::Material> material = material_;
    rs->addScreenPass(
        kPassName,
        [material](eng::Engine&, eng::RenderDevice& device) {
            const glm::vec4 colour = material->colour();
            const eng::Sprite* white = device.whiteSprite();
            // A clear overlay costs no draw, and the size checks keep the division below from
            // dividing by zero.
            if (colour.a <= 0 || !white || white->worldSize().x <= 0 || white->worldSize().y <= 0) return;
            const glm::vec2 size = glm::vec2(device.drawableSize());
            eng::SpriteDraw d;
            d.sprite = white;
            // The material tints what it draws: the sprite itself stays white.
            d.material = material;
            // For a viewport of 800 by 600, a sprite of 4 by 4 and a pivot of 0.5, the scale is
            // 200 by 150 and the position 400, 300, so the quad spans the viewport exactly.
            d.model = glm::scale(glm::translate(glm::mat4(1.0f), {size * white->pivot, 0.0f}),
                                 {size / white->worldSize(), 1.0f});
            device.drawSprite(d);
            eng::CameraView view;
            view.viewProjection = eng::CameraView::pixelSpace(size.x, size.y);
            device.renderPass(view);
        },
        true);
}

}  // namespace game
