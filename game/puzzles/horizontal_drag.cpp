// The drag through Util::GetWorldPos with the screen height locked.
#include "game/puzzles/horizontal_drag.h"

#include "engine/core/game_object.h"
#include "engine/gestures/gestures_events.h"
#include "game/state/util.h"

namespace game {

// Puts each list entry that is the drag's selection where Util::GetWorldPos maps the finger, with
// y locked and x free; an object listed twice counts twice.
int HorizontalDrag::apply(const eng::DragEvent* drag, const std::vector<eng::Handle<eng::GameObject>>& dragObjects) {
    if (!drag || drag->phase != eng::GesturePhase::Updated) return 0;
    eng::GameObject* selected = drag->selection.get();
    // Must come before the loop: an empty handle in the list would equal a null selection and be
    // dereferenced.
    if (!selected) return 0;
    int moved = 0;
    for (const auto& h : dragObjects) {
        eng::GameObject* o = h.get();
        if (o != selected) continue;
        constexpr bool kLockY = true;
        constexpr bool kLockX = false;
        o->transform().setPosition(Util::GetWorldPos(drag->screenPosition, o, kLockY, kLockX));
        ++moved;
    }
    return moved;
}

}  // namespace game
