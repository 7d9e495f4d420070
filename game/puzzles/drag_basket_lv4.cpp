// Level 4's drops and catches. The basket is the only listener on its
// trigger: a second one (the goal trigger) would end the level twice.
#include "game/puzzles/drag_basket_lv4.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/timing/routine.h"
#include "game/puzzles/bread_collect.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

#include <algorithm>

namespace game {

namespace n = puzzle_names;

ENG_REGISTER(DragBasketLv4)
void DragBasketLv4::bind(eng::Binder<DragBasketLv4>& b) {
    b.field("food", &DragBasketLv4::food)
        .field("bread", &DragBasketLv4::bread)
        .field("endn", &DragBasketLv4::endn)
        .field("istick", &DragBasketLv4::istick);
}

void DragBasketLv4::start() {
    endn = engine().random().range(kMinFood, kMaxFood);
    startRoutine(tick());
}

eng::Routine DragBasketLv4::tick() {
    // Nothing falls behind the instructions: the child must see the first
    // piece coming to know what to dodge.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    while (istick) {
        co_await eng::waitSeconds(kDropIntervalSeconds);
        if (endn <= 0) {
            dropBread();
            istick = false;
        } else {
            dropFood();
            endn -= 1;
        }
    }
}

void DragBasketLv4::dropFood() {
    // A scene with fewer kinds than usual still drops food, from what it has.
    const int kinds = std::min(int(food.size()), kFoodKinds);
    if (kinds == 0) {
        eng::logOnce(eng::LogLevel::Warning, "DragBasketLv4: no food templates to drop");
        return;
    }
    const eng::TemplateRef& kind = food[std::size_t(engine().random().range(0, kinds - 1))];
    const glm::vec3 at{engine().random().range(-kFoodHalfSpread, kFoodHalfSpread), kFoodStartY, 0};
    eng::GameObject* piece = engine().scenes().instantiate(kind, at, glm::quat(1, 0, 0, 0));
    if (!piece) return;  // the scene manager has said why
    if (auto* rb = piece->getComponent<eng::Rigidbody>())
        rb->setIsKinematic(false);
    else
        eng::logOnce(eng::LogLevel::Warning, "DragBasketLv4: the food '" + kind.name() + "' has no rigid body");
    engine().destroy(piece, kFoodLifeSeconds);
}

void DragBasketLv4::dropBread() {
    if (!PuzzleRules::releaseBread(bread.get(), kBreadPush, "DragBasketLv4")) return;
    eng::logInfo("DragBasketLv4: the bread falls");
}

void DragBasketLv4::update() {
    if (PuzzleRules::levelOver()) return;
    eng::GameObject* b = bread.get();
    if (b && b->activeSelf() && b->transform().position().y < kFallLineY) PuzzleRules::fail();
}

void DragBasketLv4::onTriggerEnter(eng::Collider3D& other) {
    eng::GameObject& o = other.gameObject();
    if (o.compareTag(n::kTagGame)) {
        engine().destroy(&o);
        PuzzleRules::fail();
    } else if (o.name() == n::kBread) {
        BreadCollect::play(engine(), o);
        o.setActive(false);
        PuzzleRules::win();
    }
}

}  // namespace game
