// The shared body-animation player: body animations, faces, footsteps and
// the barricade pose.
#include "game/world/spine_entity.h"

#include "engine/physics2d/collision_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

ENG_REGISTER(SpineEntity)
void SpineEntity::bind(eng::Binder<SpineEntity>& b) {
    b.field("skeletonAnimation", &SpineEntity::skeletonAnimation).op("UpdateFace", &SpineEntity::UpdateFace);
}

void SpineEntity::play(const std::string& animName, float Speed, bool Loop) {
    (void)animName;
    (void)Speed;
    (void)Loop;
}

void SpineEntity::UpdateFace() {}
void SpineEntity::awake() {}
void SpineEntity::start() {}
void SpineEntity::update() {}
void SpineEntity::onCollisionEnter2D(const eng::Collision2D&) {}
void SpineEntity::onCollisionExit2D(const eng::Collision2D&) {}
void SpineEntity::drawSword() {}

}  // namespace game
