// How the world's sound effects vary: each shot, blast and hoof plays a little
// higher or lower than the last, so repeats never drone.
#pragma once

#include "engine/core/random.h"

namespace game::world {

inline constexpr float kSfxPitch = 0.9f;
inline constexpr float kSfxPitchSpread = 0.2f;

// One draw from the game's stream, as every caller made it before.
inline float variedPitch(eng::Random& random) { return kSfxPitch + random.range(-kSfxPitchSpread, kSfxPitchSpread); }

}  // namespace game::world
