// Showing and hiding the world's optional objects by handle: a handle whose
// object is gone (or was never in the scene) is shown as hidden and ignored.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace game::world {

inline void show(const eng::Handle<eng::GameObject>& h, bool shown) {
    if (eng::GameObject* o = h.get()) o->setActive(shown);
}

inline bool shown(const eng::Handle<eng::GameObject>& h) {
    const eng::GameObject* o = h.get();
    return o && o->activeSelf();
}

}  // namespace game::world
