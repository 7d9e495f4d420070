// The goal trigger's table. Scene names match exactly; the first matching
// row acts; scenes and colliders that match no row change nothing. The rows
// that only tell the controller are data (puzzle_names::kTriggerTells), so
// the scene lint can check that each scene's controller answers them.
#include "game/puzzles/trigger.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "game/puzzles/bread_collect.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/state/shared_names.h"

#include <cmath>

namespace game {

namespace n = puzzle_names;

// Finds the controller object once at start, then sorts each entering collider by active scene and
// name. Rows of the tell table are tried first and send a message through g; the scenes handled in
// code below them end the level directly through PuzzleRules.
ENG_REGISTER(Trigger)
void Trigger::bind(eng::Binder<Trigger>& b) { b.field("g", &Trigger::g); }

void Trigger::start() {
    eng::GameObject* found = engine().find(n::kGameContainer);
    // The second search covers a container that is inactive at start. The result replaces whatever
    // the scene bound to g, even when nothing is found.
    if (!found) found = engine().findIncludingInactive(n::kGameContainer);
    g = found;
}

void Trigger::tell(const char* message) {
    if (auto* target = g.get()) {
        target->sendMessage(message);
        return;
    }
    eng::logWarning("Trigger: no '{}' to tell '{}'", n::kGameContainer, message);
}

void Trigger::level9Catch(eng::GameObject& bread) {
    const float dy = bread.transform().position().y - transform().position().y;
    // With the trigger at y = -1, bread entering at y = -0.2 is caught, while at y = 0 the
    // difference is exactly 1 and it falls on.
    if (std::abs(dy) >= kLevel9MaxHeightDifference) return;
    // Stops physics from pulling the bread away from its resting place once it hangs on this
    // object.
    if (auto* rb = bread.getComponent<eng::Rigidbody>()) rb->setIsKinematic(true);
    bread.setParent(&gameObject(), true);
    // Set after the parenting, so the rest position holds in the world wherever the new parent
    // stands.
    bread.transform().setPosition(kLevel9RestPosition);
    PuzzleRules::win();
}

void Trigger::onTriggerEnter(eng::Collider3D& other) {
    const std::string& scene = engine().scenes().activeSceneName();
    eng::GameObject& o = other.gameObject();
    const std::string& name = o.name();
    bool tellingScene = false;
    for (const n::TriggerTell& row : n::kTriggerTells) {
        if (scene != shared_names::levelScene(row.level)) continue;
        // Marks a scene that has rows of its own. In level 16 a "hole" sends dropInHole and
        // returns, while a "bread" matches neither row and stops at the test after the loop.
        tellingScene = true;
        if (name != row.entering) continue;
        tell(row.message);
        return;
    }
    if (tellingScene) return;
    if (scene == shared_names::levelScene(4)) {
        if (o.compareTag(n::kTagGame)) {
            engine().destroy(&o);
            PuzzleRules::fail();
        } else if (name == n::kBread) {
            o.setActive(false);
            PuzzleRules::win();
        }
    } else if (scene == shared_names::levelScene(9)) {
        if (name == n::kBread) level9Catch(o);
    } else if (scene == shared_names::levelScene(11)) {
        if (name == n::kBread) {
            BreadCollect::play(engine(), o);
            PuzzleRules::win();
            o.setActive(false);
        }
    } else if (scene == shared_names::levelScene(20)) {
        if (name == n::kBreadCollider) {
            PuzzleRules::win();
            // The collider sits on a child, so the effect and the hiding apply to its parent; the
            // level is won even without one.
            if (auto* parent = o.parent()) {
                BreadCollect::play(engine(), *parent);
                parent->setActive(false);
            }
        }
    }
}

}  // namespace game
