// The linear range mapping that the level code uses to turn one range of
// values into another (a drag distance into a force, a time into an angle).
#pragma once

namespace game {

class ExtensionMethods final {
public:
    // Maps from1..to1 onto from2..to2 without clamping: values outside the
    // first range land outside the second. A first range of zero width has no
    // mapping; it gives from2 (and a log line) instead of a division by zero.
    static float Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace game
