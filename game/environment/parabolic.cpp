// The flight into the toy box.
#include "game/environment/parabolic.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/environment/environment_names.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Moves the object from where it started to the toy box and destroys it on arrival. start records
// both ends of the flight, MoveToBag only raises canMove, and update does the moving, one step per
// frame while that flag is set. The height is computed from the horizontal progress between the
// two recorded ends, so start has to run before the first moving update.
constexpr int kInFrontOrder = 3;
constexpr float kArrived = 0.00001f;

float moveTowards(float from, float to, float maxStep) {
    // Returns the target itself once it is within a step, so it never overshoots: from 2 towards 5
    // by 1 gives 3, from 4.5 gives 5.
    if (std::abs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}

}  // namespace

ENG_REGISTER(Parabolic)
void Parabolic::bind(eng::Binder<Parabolic>& b) {
    b.field("speed", &Parabolic::speed)
        .field("arcHeight", &Parabolic::arcHeight)
        .op(environment_names::kMoveToBag, &Parabolic::MoveToBag);
}

void Parabolic::start() {
    startPos = transform().position();
    if (eng::GameObject* box = engine().find(environment_names::kToyBox)) {
        targetPos = box->transform().position();
    } else {
        eng::logWarning("Parabolic on '{}': no \"{}\" to fly into", gameObject().path(), environment_names::kToyBox);
        // With no box the target is the object's own place, so an object that has not moved is
        // removed on the first update after MoveToBag.
        targetPos = startPos;
    }
}

void Parabolic::MoveToBag() {
    canMove = true;
    if (auto* sprite = gameObject().getComponent<eng::SpriteRenderer>()) sprite->sortingOrder = kInFrontOrder;
}

void Parabolic::update() {
    if (!canMove) return;
    const float d = targetPos.x - startPos.x;
    const float x = moveTowards(transform().position().x, targetPos.x, speed * engine().time().deltaTime);
    // Starting right above or below the box there is no arc: it flies
    // straight in, at the same speed.
    float y = moveTowards(transform().position().y, targetPos.y, speed * engine().time().deltaTime);
    // Guards the divisions by d below.
    if (d != 0) {
        const float along = (x - startPos.x) / d;
        const float base = startPos.y + (targetPos.y - startPos.y) * along;
        // The added term is zero at both ends and peaks midway: from x 0 to 10 with arcHeight 1, x
        // = 5 adds 4 * 5 * 5 / 100 = 1.
        y = base + 4 * arcHeight * (x - startPos.x) * (targetPos.x - x) / (d * d);
    }
    nextPos = {x, y, transform().position().z};
    transform().setPosition(nextPos);
    if (glm::distance(nextPos, targetPos) < kArrived) {
        eng::logInfo("'{}' flew into the toy box", gameObject().name());
        canMove = false;
        engine().destroy(&gameObject());
    }
}

}  // namespace game
