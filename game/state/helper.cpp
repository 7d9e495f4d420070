// The pointer axes.
#include "game/state/helper.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/state/game_data.h"

namespace game {

// Looks the engine up on each call and keeps nothing between calls, so the reading comes from
// whichever engine is current at that moment.
float Helper::GetMouseAxis(MouseAxis axis) {
    eng::Engine* e = game::engine();
    if (!e) return 0;
    switch (axis) {
        case MouseAxis::x:
            return e->input().axis("Mouse X");
        case MouseAxis::y:
            return e->input().axis("Mouse Y");
    }
    return 0;
}

}  // namespace game
