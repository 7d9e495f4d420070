// The horizontal finger drag of levels 11 and 12: while a drag updates, the
// dragged object follows the finger left and right on the plane z = 0 and
// keeps its height on screen.
#pragma once

#include "engine/core/handle.h"

#include <vector>

namespace eng {
class GameObject;
struct DragEvent;
}  // namespace eng

namespace game {

class HorizontalDrag final {
public:
    // Moves every object of the list that is the drag's selection; started
    // and ended phases (and a missing record) move nothing. Returns how many moved.
    static int apply(const eng::DragEvent* drag, const std::vector<eng::Handle<eng::GameObject>>& dragObjects);
};

}  // namespace game
