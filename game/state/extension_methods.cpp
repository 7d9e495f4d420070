// The range mapping.
#include "game/state/extension_methods.h"

#include "engine/core/log.h"

namespace game {

// Maps linearly without clamping, so a value outside the source range lands outside the target:
// Remap(15, 0, 10, 0, 100) gives 150.
float ExtensionMethods::Remap(float value, float from1, float to1, float from2, float to2) {
    if (to1 == from1) {
        eng::logOnce(eng::LogLevel::Warning, "Remap: the range to map from has no width; giving its start");
        return from2;
    }
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

}  // namespace game
