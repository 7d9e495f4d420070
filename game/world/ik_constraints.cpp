// A bone that follows the pointer: the pointer taken into the character's
// space and scaled by the skeleton's own scale, so a mirrored character's
// bone still lands under the finger.
#include "game/world/ik_constraints.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/components/camera.h"
#include "engine/skeleton/skeleton_animation.h"

#include <glm/geometric.hpp>

namespace game {

ENG_REGISTER(IKConstraints)
void IKConstraints::bind(eng::Binder<IKConstraints>& b) {
    b.field("skeletonAnimation", &IKConstraints::skeletonAnimation)
        .field("boneName", &IKConstraints::boneName)
        .field("camera", &IKConstraints::camera);
}

void IKConstraints::start() {
    if (!skeletonAnimation) skeletonAnimation = gameObject().getComponent<eng::SkeletonAnimation>();
    if (eng::SkeletonAnimation* s = skeletonAnimation.get()) bone_ = s->findBone(boneName);
}

void IKConstraints::update() {
    eng::SkeletonAnimation* s = skeletonAnimation.get();
    eng::Camera* cam = camera.get();
    if (!s || !cam) return;
    auto head = s->boneWorldPosition(kHeadBone);
    if (!head) return;
    // Depth 0 from the camera: the point lies in the camera's own plane.
    const glm::vec3 p = cam->screenToWorld(engine().input().pointerPosition(), 0);
    if (glm::distance(p, glm::vec3(*head, 0)) <= kDeadZone) return;
    bone_ = s->findBone(boneName);
    if (!bone_) return;
    const glm::vec3 l = s->transform().inverseTransformPoint(p);
    eng::Skeleton* skeleton = s->skeleton();
    // The skeleton's own scale is its mirror inside the object.
    const glm::vec2 skeletonScale(skeleton && skeleton->flipX ? -1.0f : 1.0f, 1.0f);
    s->setBoneLocalPosition(boneName, {l.x * skeletonScale.x, l.y * skeletonScale.y});
}

}  // namespace game
