// A bone that follows the pointer.
#include "game/world/ik_constraints.h"

#include "engine/render/components/camera.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

ENG_REGISTER(IKConstraints)
void IKConstraints::bind(eng::Binder<IKConstraints>& b) {
    b.field("skeletonAnimation", &IKConstraints::skeletonAnimation)
        .field("boneName", &IKConstraints::boneName)
        .field("camera", &IKConstraints::camera);
}

void IKConstraints::start() {}
void IKConstraints::update() {}

}  // namespace game
