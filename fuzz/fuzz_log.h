// The fuzz targets keep the engine's log quiet, since every refusal writes a
// line; GAME_FUZZ_LOG=1 shows it again when a finding is being looked at.
#pragma once

#include "engine/core/log.h"

#include <cstdlib>

namespace fuzz {

inline void quietLogUnlessAsked() {
    if (!std::getenv("GAME_FUZZ_LOG")) eng::Log::get().setQuiet(true);
}

}  // namespace fuzz
