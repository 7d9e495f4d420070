// TriggerLogger2D: one log line per enter and per exit.
#include "engine/physics2d/trigger_logger_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider_2d.h"

namespace eng {

// Answers the trigger callbacks by raising a running count and logging the label with the other
// object's name; `label` is the one field bind() exposes, so the counters are not set from there.
ENG_REGISTER(TriggerLogger2D)
void TriggerLogger2D::bind(Binder<TriggerLogger2D>& b) { b.field("label", &TriggerLogger2D::label); }

void TriggerLogger2D::onTriggerEnter2D(Collider2D& other) {
    ++entered;
    logInfo("{}: '{}' entered", label, other.gameObject().name());
}

void TriggerLogger2D::onTriggerExit2D(Collider2D& other) {
    ++left;
    logInfo("{}: '{}' left", label, other.gameObject().name());
}

}  // namespace eng
