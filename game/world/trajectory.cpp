// The flight preview's dots: made once, shown while aiming, placed on the
// ballistic curve under the 2D physics gravity.
#include "game/world/trajectory.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/scene/scene_manager.h"

#include <glm/geometric.hpp>

namespace game {

// Keeps a pool of dots under one parent and moves them along a ballistic path. start hides the
// parent and fills the pool through PrepareDots; after that Show and Hide only toggle the parent,
// and UpdateDots only moves existing dots, so aiming creates no objects.
ENG_REGISTER(Trajectory)
void Trajectory::bind(eng::Binder<Trajectory>& b) {
    b.field("dotsNumber", &Trajectory::dotsNumber)
        .field("dotsParent", &Trajectory::dotsParent)
        .field("dotPrefab", &Trajectory::dotPrefab)
        .field("dotSpacing", &Trajectory::dotSpacing)
        .field("dotMinScale", &Trajectory::dotMinScale)
        .field("dotMaxScale", &Trajectory::dotMaxScale);
}

void Trajectory::start() {
    Hide();
    PrepareDots();
}

void Trajectory::Show() {
    if (eng::GameObject* parent = dotsParent.get()) parent->setActive(true);
}

void Trajectory::Hide() {
    if (eng::GameObject* parent = dotsParent.get()) parent->setActive(false);
}

void Trajectory::PrepareDots() {
    // A negative dotsNumber is taken as zero, giving an empty list.
    dotsList.assign(std::size_t(std::max(dotsNumber, 0)), {});
    eng::GameObject* parent = dotsParent.get();
    if (!parent || !dotPrefab) {
        eng::logWarning("Trajectory: {} has no dots parent or dot template; the preview stays empty",
                        gameObject().path());
        dotsList.clear();
        return;
    }
    float s = dotMaxScale;
    // With 4 dots, a maximum of 1 and a minimum of 0.6, the step is 0.25 and the scales are 1,
    // 0.75, 0.5 and 0.5: the last step may pass below the minimum.
    const float step = dotMaxScale / float(std::max(dotsNumber, 1));
    for (auto& slot : dotsList) {
        eng::GameObject* dot = engine().scenes().instantiate(dotPrefab, parent);
        dot->transform().setLocalScale(glm::vec3(s));
        slot = dot;
        // Shrinking stops at the first scale not above the minimum.
        if (s > dotMinScale) s -= step;
    }
}

// The first dot is one spacing ahead of ballPos, not on it. With a spacing of 0.5, a launch
// velocity of (4, 6) and gravity 10, the first two dots lie at offsets (2, 1.75) and (4, 1).
// Without physics, gravity is 0 and the dots form a straight line.
void Trajectory::UpdateDots(glm::vec3 ballPos, glm::vec2 forceApplied) {
    auto* physics = engine().subsystem<eng::Physics2D>();
    const float g = physics ? glm::length(physics->gravity()) : 0.0f;
    for (std::size_t i = 0; i < dotsList.size(); ++i) {
        timeStamp = float(i + 1) * dotSpacing;
        pos.x = ballPos.x + forceApplied.x * timeStamp;
        pos.y = ballPos.y + forceApplied.y * timeStamp - 0.5f * g * timeStamp * timeStamp;
        if (eng::GameObject* dot = dotsList[i].get()) dot->transform().setPosition({pos, 0});
    }
}

}  // namespace game
