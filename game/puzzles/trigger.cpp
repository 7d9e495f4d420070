// The goal trigger's table. Scene names match exactly; the first matching
// row acts; scenes and colliders that match no row change nothing.
#include "game/puzzles/trigger.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

#include <cmath>

namespace game {

namespace n = puzzle_names;

ENG_REGISTER(Trigger)
void Trigger::bind(eng::Binder<Trigger>& b) { b.field("g", &Trigger::g); }

void Trigger::start() {
    eng::GameObject* found = engine().find(n::kGameContainer);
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
    if (std::abs(dy) >= kLevel9MaxHeightDifference) return;
    if (auto* rb = bread.getComponent<eng::Rigidbody>()) rb->setIsKinematic(true);
    bread.setParent(&gameObject(), true);
    bread.transform().setPosition(kLevel9RestPosition);
    PuzzleRules::win();
}

void Trigger::onTriggerEnter(eng::Collider3D& other) {
    const std::string& scene = engine().scenes().activeSceneName();
    eng::GameObject& o = other.gameObject();
    const std::string& name = o.name();
    if (scene == "level2") {
        if (name == n::kMouse) tell(n::kMsgMouseHitBread);
    } else if (scene == "level4") {
        if (o.compareTag(n::kTagGame)) {
            engine().destroy(&o);
            PuzzleRules::fail();
        } else if (name == n::kBread) {
            o.setActive(false);
            PuzzleRules::win();
        }
    } else if (scene == "level9") {
        if (name == n::kBread) level9Catch(o);
    } else if (scene == "level11") {
        if (name == n::kBread) {
            PuzzleRules::win();
            o.setActive(false);
        }
    } else if (scene == "level14") {
        if (name == n::kBread) tell(n::kMsgMouseHitBread);
    } else if (scene == "level16") {
        if (name == n::kHole) tell(n::kMsgDropInHole);
        else if (name == n::kHoleCover) tell(n::kMsgDropOnCover);
    } else if (scene == "level20") {
        if (name == n::kBreadCollider) {
            PuzzleRules::win();
            if (auto* parent = o.parent()) parent->setActive(false);
        }
    } else if (scene == "level21") {
        if (name == n::kSawLeft || name == n::kSawRight) tell(n::kMsgSawed);
    }
}

}  // namespace game
