// The decorative saw's sound and spin.
#include "game/puzzles/saw28.h"

#include "engine/core/game_object.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/state/shared_names.h"

namespace game {

// Plays its sound once at start, then turns about z by 5 degrees a physics step, a full circle in
// 72 steps, with the object's name choosing the sign.
ENG_REGISTER(saw28)
void saw28::bind(eng::Binder<saw28>&) {}

void saw28::start() { PuzzleRules::playSfx(shared_names::kSfxSaw); }

void saw28::fixedUpdate() {
    const float turn = gameObject().name() == puzzle_names::kSawTurningBack ? -kDegreesPerStep : kDegreesPerStep;
    transform().rotate({0, 0, turn});
}

}  // namespace game
