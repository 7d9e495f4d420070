// A soldier's wandering, needs, animations and shots.
#include "game/world/npc.h"

#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/world/spine_entity.h"

namespace game {

ENG_REGISTER(NPC)
void NPC::bind(eng::Binder<NPC>& b) {
    b.field("speed", &NPC::speed)
        .field("targetPosition", &NPC::targetPosition)
        .field("skeletonAnimation", &NPC::skeletonAnimation)
        .field("bubbleCold", &NPC::bubbleCold)
        .field("bubbleFood", &NPC::bubbleFood)
        .field("alive", &NPC::alive)
        .field("randomizeSkins", &NPC::randomizeSkins)
        .field("stationary", &NPC::stationary)
        .field("doNotFlip", &NPC::doNotFlip)
        .field("isEnemy", &NPC::isEnemy)
        .field("animationSuffix", &NPC::animationSuffix)
        .field("ButtonFinishedQuest", &NPC::ButtonFinishedQuest)
        .field("isCold", &NPC::isCold)
        .field("near_bonfire", &NPC::near_bonfire)
        .field("isStarving", &NPC::isStarving)
        .field("newMovementCode", &NPC::newMovementCode)
        .field("canPatrol", &NPC::canPatrol)
        .field("stop_movement", &NPC::stop_movement)
        .field("moveSpeed", &NPC::moveSpeed)
        .field("maxRunSpeed", &NPC::maxRunSpeed)
        .field("forceMagnitude", &NPC::forceMagnitude)
        .field("maxSpeed", &NPC::maxSpeed)
        .field("eventName", &NPC::eventName)
        .field("SpineObjectToShootAt", &NPC::SpineObjectToShootAt)
        .op("NeedsCheck", &NPC::NeedsCheck)
        .op("Patrol", &NPC::Patrol)
        .op("RandomFlip", &NPC::RandomFlip)
        .op("RandomIdle", &NPC::RandomIdle)
        .op("HitTarget", &NPC::HitTarget);
}

void NPC::ApplyInput(float, float) {}
void NPC::CapVelocity() {}
void NPC::Move(float, float) {}
void NPC::NeedsCheck() {}
void NPC::Patrol() {}
void NPC::RandomFlip() {}
void NPC::RandomIdle() {}
void NPC::HitTarget() {}
void NPC::awake() {}
void NPC::start() {}
void NPC::update() {}
void NPC::fixedUpdate() {}
void NPC::onPointerEnter(const eng::PointerEvent&) {}
void NPC::onPointerExit(const eng::PointerEvent&) {}
void NPC::dress() {}
void NPC::onSkeletonEvent(const eng::Event&) {}
void NPC::chooseAnimation(float, float&) {}
void NPC::showHighlight(bool) {}
void NPC::bounce() {}

}  // namespace game
