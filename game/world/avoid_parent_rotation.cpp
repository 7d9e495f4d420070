// Upright child sprites that mirror with their carrier's carrier.
#include "game/world/avoid_parent_rotation.h"

#include "engine/core/game_object.h"

namespace game {

ENG_REGISTER(AvoidParentRotation)
void AvoidParentRotation::bind(eng::Binder<AvoidParentRotation>& b) {
    b.field("parent_scale", &AvoidParentRotation::parent_scale);
}

void AvoidParentRotation::start() {
    rotation = transform().rotation();
    taken_ = true;
}

void AvoidParentRotation::lateUpdate() {
    if (!taken_) start();
    eng::GameObject* parent = gameObject().parent();
    if (eng::GameObject* grandparent = parent ? parent->parent() : nullptr)
        parent_scale = glm::vec2(grandparent->transform().localScale());
    transform().setRotation(rotation);
    // z stays 1 where a flat sprite would take 0: a zero scale has no inverse.
    transform().setLocalScale({parent_scale.x < 0 ? -1.0f : 1.0f, transform().localScale().y, 1.0f});
}

}  // namespace game
