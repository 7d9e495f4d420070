// The exit zone: hearts, the escaped count, and the soldier gone.
#include "game/world/trigger_exit.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/render/components/particle_system.h"
#include "game/world/level1.h"
#include "game/world/world_names.h"

#include <algorithm>

namespace game {

// Handles a soldier's arrival in one pass: check the tag, reject repeats, play the hearts where he
// stands, raise the level's count and destroy him. The escaped list is what keeps one soldier from
// being counted twice.
ENG_REGISTER(TriggerExit)
void TriggerExit::bind(eng::Binder<TriggerExit>&) {}

void TriggerExit::onTriggerEnter2D(eng::Collider2D& other) {
    eng::GameObject& soldier = other.gameObject();
    if (!soldier.compareTag(world_names::kTagNpc)) return;
    const bool counted =
        std::any_of(escaped.begin(), escaped.end(), [&](const auto& h) { return h.get() == &soldier; });
    if (counted || soldier.isDestroyed()) return;
    // Recorded before the object is destroyed, so a second collider of the same soldier is turned
    // away above.
    escaped.emplace_back(&soldier);

    // One scene object serves all soldiers: it is moved to the latest one and played again.
    if (eng::GameObject* poof = engine().findIncludingInactive(kHeartPoof)) {
        poof->transform().setPosition(soldier.transform().position());
        if (auto* hearts = poof->getComponent<eng::ParticleSystem>()) hearts->play();
    } else {
        eng::logOnce(eng::LogLevel::Warning,
                     "TriggerExit: no 'HeartPoof' in the scene; the soldiers leave without hearts");
    }
    // Outside a level nothing is counted, but the soldier still leaves.
    if (Level1* level = Level1::instance.get()) ++level->NPCescaped;
    eng::logInfo("{} escaped", soldier.name());
    engine().destroy(&soldier);
}

}  // namespace game
