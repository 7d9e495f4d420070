// The hold that opens a way out of the game.
#include "game/flow/parental_gate.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/timing/timer_service.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_binding.h"

namespace game {

namespace {
constexpr const char* kNoteTimer = "gateNote";
}

ENG_REGISTER(ParentalGate)
void ParentalGate::bind(eng::Binder<ParentalGate>& b) {
    b.field("target", &ParentalGate::target)
        .field("onHold", &ParentalGate::onHold)
        .field("ring", &ParentalGate::ring)
        .field("note", &ParentalGate::note);
}

void ParentalGate::awake() { showRing(0); }

void ParentalGate::showRing(float fill) {
    auto* r = ring.get();
    if (!r) return;
    r->fillAmount = fill;
    r->setEnabled(fill > 0);
}

void ParentalGate::onUiPress(const eng::PointerEvent&) {
    held_ = true;
    heldSeconds_ = 0;
    engine().timers().cancel(*this, kNoteTimer);
    if (auto* n = note.get()) n->setActive(true);
}

void ParentalGate::update() {
    if (!held_) return;
    // Unscaled: a paused game still lets the adult through.
    heldSeconds_ += engine().time().unscaledDeltaTime;
    if (heldSeconds_ < kHoldSeconds) {
        showRing(heldSeconds_ / kHoldSeconds);
        // The note is shared: another gate's timer must not take it away now.
        if (auto* n = note.get()) n->setActive(true);
        return;
    }
    cancel();
    eng::logInfo("parental gate '{}': held through", gameObject().name());
    eng::ui::invokeBinding(target, onHold, gameObject(), "parental gate");
}

void ParentalGate::onUiRelease(const eng::PointerEvent&) { cancel(); }
void ParentalGate::onUiExit(const eng::PointerEvent&) { cancel(); }

void ParentalGate::onDisable() {
    // Going away (the menu closes): nothing to linger, the note goes at once.
    held_ = false;
    heldSeconds_ = 0;
    showRing(0);
    if (auto* n = note.get()) n->setActive(false);
}

void ParentalGate::cancel() {
    held_ = false;
    heldSeconds_ = 0;
    showRing(0);
    eng::Handle<eng::GameObject> n = note;
    if (!n) return;
    engine().timers().schedule(*this, kNoteTimer, kNoteSeconds, [n] {
        if (auto* o = n.get()) o->setActive(false);
    });
}

}  // namespace game
