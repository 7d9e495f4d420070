// TriggerLogger: one log line per event.
#include "engine/physics3d/trigger_logger.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/collision3d.h"

namespace eng {

// Writes one info line for each trigger enter, trigger exit and collision start it receives,
// naming its own object first and the other one second.
ENG_REGISTER(TriggerLogger)
void TriggerLogger::bind(Binder<TriggerLogger>&) {}

void TriggerLogger::onTriggerEnter(Collider3D& other) {
    logInfo("'{}': '{}' entered", gameObject().name(), other.gameObject().name());
}

void TriggerLogger::onTriggerExit(Collider3D& other) {
    logInfo("'{}': '{}' left", gameObject().name(), other.gameObject().name());
}

void TriggerLogger::onCollisionEnter(const Collision3D& c) {
    // The other object may resolve to null, in which case '?' is logged as its name.
    GameObject* o = c.gameObject.get();
    logInfo("'{}' hit '{}'", gameObject().name(), o ? o->name() : std::string("?"));
}

}  // namespace eng
