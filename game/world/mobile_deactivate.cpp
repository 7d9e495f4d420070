// Objects switched off shortly after start, on every device.
#include "game/world/mobile_deactivate.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/timing/timer_service.h"

namespace game {

ENG_REGISTER(MobileDeactivate)
void MobileDeactivate::bind(eng::Binder<MobileDeactivate>& b) {
    b.field("object_list", &MobileDeactivate::object_list).op("deactivate", &MobileDeactivate::deactivate);
}

// The wait is on the timer service and runs once. The list is read when it fires, so objects added
// before then are included.
void MobileDeactivate::start() {
    engine().timers().schedule(*this, "deactivate", kDelaySeconds, [this] { deactivate(); });
}

// Entries whose object no longer exists are skipped.
void MobileDeactivate::deactivate() {
    for (auto& h : object_list)
        if (eng::GameObject* o = h.get()) o->setActive(false);
}

}  // namespace game
