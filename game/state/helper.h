// Reads the pointer's movement axes by a small enumeration, for the puzzles
// that turn or slide things as the finger moves.
#pragma once

namespace game {

enum class MouseAxis : int { x = 0, y = 1 };

class Helper final {
public:
    // "Mouse X" for x, "Mouse Y" for y, 0 for any other value (and without
    // a running engine).
    static float GetMouseAxis(MouseAxis axis);
};

}  // namespace game
