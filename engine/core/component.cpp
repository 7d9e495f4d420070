// Component base: enabling, routines and calls by name.
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/timing/routine.h"

namespace eng {

// Connects a component to its object and engine: activation changes, routines and lookups are
// passed on to them, while named operations go through the type's own table. These calls need
// object_ to be set.
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyRequested_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The flag is kept even when nothing is activated now, as under an inactive object or while
    // the engine is building.
    if (!object_->activeInHierarchy() || engine().building()) return;
    if (enabled)
        engine().activate(this);
    else
        engine().deactivate(this);
}

bool Component::call(std::string_view op, const Arg& arg) {
    if (const OpInfo* info = typeInfo().op(op)) {
        info->call(*this, arg);
        return true;
    }
    // An unknown name is logged and reported as false.
    logWarning("'{}' on '{}' has no operation '{}'", typeInfo().name(), object_->path(), op);
    return false;
}

RoutineId Component::startRoutine(Routine routine) { return engine().routines().start(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }
void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

}  // namespace eng
