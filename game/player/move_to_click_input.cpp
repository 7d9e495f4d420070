// The general's movement on foot and on horseback.
#include "game/player/move_to_click_input.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/world/world_math.h"

namespace game {

ENG_REGISTER(MoveToClickInput)

void MoveToClickInput::bind(eng::Binder<MoveToClickInput>& b) {
    b.field("newMovementCode", &MoveToClickInput::newMovementCode)
        .field("forceMagnitude", &MoveToClickInput::forceMagnitude)
        .field("maxSpeed", &MoveToClickInput::maxSpeed)
        .field("ZorV_maxRunSpeed", &MoveToClickInput::ZorV_maxRunSpeed)
        .field("ZorV_moveSpeed", &MoveToClickInput::ZorV_moveSpeed)
        .field("moveSpeed", &MoveToClickInput::moveSpeed)
        .field("maxRunSpeed", &MoveToClickInput::maxRunSpeed)
        .field("hitMask", &MoveToClickInput::hitMask)
        .field("max_speed", &MoveToClickInput::max_speed)
        .field("zorv_go", &MoveToClickInput::zorv_go)
        .op("ToggleRiding", &MoveToClickInput::ToggleRiding);
}

float MoveToClickInput::Clamp0360(float eulerAngles) { return world::clamp0360(eulerAngles); }
void MoveToClickInput::ToggleRiding() {}
void MoveToClickInput::FaceDirection(bool) {}
void MoveToClickInput::ApplyInput(float, float) {}
eng::GameObject* MoveToClickInput::movingBody() const { return nullptr; }
eng::Rigidbody2D* MoveToClickInput::movingRigidbody() const { return nullptr; }
void MoveToClickInput::awake() {}
void MoveToClickInput::start() {}
void MoveToClickInput::update() {}
void MoveToClickInput::fixedUpdate() {}
void MoveToClickInput::GroundCheck2() {}
void MoveToClickInput::FireGroundCheck() {}
void MoveToClickInput::LimitBounds() {}
void MoveToClickInput::handlePress() {}
void MoveToClickInput::animate(float) {}
void MoveToClickInput::CapVelocity() {}
void MoveToClickInput::Move(float, float) {}
void MoveToClickInput::FlipBounce() {}
void MoveToClickInput::randomHorseSound() {}
void MoveToClickInput::idleTick() {}
float MoveToClickInput::groundAngle(glm::vec2) { return 0; }

}  // namespace game
