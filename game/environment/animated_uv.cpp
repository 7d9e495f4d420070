// Scrolling a quad's texture.
#include "game/environment/animated_uv.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/material.h"

namespace game {
namespace {

// The renderer gets a material of its own, so scrolling one quad never
// scrolls another that shared its material.
template <class R>
std::shared_ptr<eng::Material> ownMaterial(R& renderer) {
    auto own =
        renderer.material ? std::make_shared<eng::Material>(*renderer.material) : std::make_shared<eng::Material>();
    renderer.material = own;
    return own;
}

}  // namespace

ENG_REGISTER(AnimatedUV)
void AnimatedUV::bind(eng::Binder<AnimatedUV>& b) { b.field("quad", &AnimatedUV::quad); }

void AnimatedUV::start() {
    // The speed is the design's, not a setting.
    scrollSpeed = kScrollSpeed;
    eng::GameObject* q = quad ? quad.get() : &gameObject();
    if (auto* sprite = q->getComponent<eng::SpriteRenderer>()) {
        quadRenderer = sprite;
        material_ = ownMaterial(*sprite);
    } else if (auto* mesh = q->getComponent<eng::MeshRenderer>()) {
        quadRenderer = mesh;
        material_ = ownMaterial(*mesh);
    } else {
        eng::logWarning("AnimatedUV on '{}': '{}' has no renderer to scroll", gameObject().path(), q->path());
    }
}

void AnimatedUV::update() {
    if (!material_ || !quadRenderer) return;
    material_->setTextureOffset({0, float(engine().time().time) * scrollSpeed});
}

}  // namespace game
