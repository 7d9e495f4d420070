// GestureLogger: one log line per gesture event.
#include "engine/samples/gesture_logger.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"

namespace eng {

namespace {
// Subscribes to the gesture events while the component is enabled and writes a log line for those
// it wants. The handlers for gestures with a selection go through note(), which asks wants() and
// then builds the line. The component itself is the subscription's owner, and that is how
// onDisable can drop all its handlers in one call.
const char* phaseName(GesturePhase p) {
    switch (p) {
        case GesturePhase::Started:
            return "started";
        case GesturePhase::Updated:
            return "updated";
        case GesturePhase::Ended:
            return "ended";
    }
    return "?";
}
}  // namespace

ENG_REGISTER(GestureLogger)
void GestureLogger::bind(Binder<GestureLogger>& b) { b.field("onlyThisObject", &GestureLogger::onlyThisObject); }

bool GestureLogger::wants(const Handle<GameObject>& selection) const {
    // With onlyThisObject set, a gesture over nothing is dropped too, since a null selection never
    // equals this object.
    return !onlyThisObject || selection.get() == &gameObject();
}

void GestureLogger::note(const char* gesture, const Handle<GameObject>& selection, const std::string& detail) const {
    if (!wants(selection)) return;
    GameObject* o = selection.get();
    // The space is added only with a detail: "gesture drag started on 'Ball'", but "gesture tap on
    // nothing".
    logInfo("gesture {}{}{} on {}", gesture, detail.empty() ? "" : " ", detail, o ? "'" + o->name() + "'" : "nothing");
}

void GestureLogger::onEnable() {
    auto* g = engine().subsystem<Gestures>();
    if (!g) {
        logOnce(LogLevel::Warning, "GestureLogger: gestures are not installed");
        return;
    }
    g->onTap(this, [this](const TapEvent& e) { note("tap", e.selection); });
    g->onDrag(this, [this](const DragEvent& e) { note("drag", e.selection, phaseName(e.phase)); });
    g->onSwipe(this, [this](const SwipeEvent& e) {
        note("swipe", e.selection,
             fmt::format("({:.2f}, {:.2f}) at {:.0f} px/s", e.direction.x, e.direction.y, e.velocity));
    });
    g->onPinch(this, [this](const PinchEvent& e) {
        // The plus sign in the format keeps the direction of the pinch visible: a delta of 3 reads
        // "updated +3.0".
        note("pinch", e.selection, fmt::format("{} {:+.1f}", phaseName(e.phase), e.delta));
    });
    g->onFingerHover(this, [this](const FingerHoverEvent& e) {
        note("hover", e.selection, e.phase == HoverPhase::Enter ? "enter" : "exit");
    });
    g->onFingerMotion(this, [this](const FingerMotionEvent& e) { note("motion", e.selection, phaseName(e.phase)); });
    // A shake has no selection, so it skips note() and is logged even with onlyThisObject set.
    g->onShake(this, [](const ShakeEvent& e) { logInfo("gesture shake {:.2f} g", e.strength); });
}

void GestureLogger::onDisable() {
    // The handlers hold a plain this, so they must be gone before the component is.
    if (auto* g = engine().subsystem<Gestures>()) g->unsubscribeAll(this);
}

}  // namespace eng
