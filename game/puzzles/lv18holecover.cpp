// The cover's own tilt steering.
#include "game/puzzles/lv18holecover.h"

#include "engine/core/engine.h"
#include "game/puzzles/tilt_steering.h"

namespace game {

// Slides its own object each frame by handing it and speed to TiltSteering; the tilt that comes
// back is not used.
ENG_REGISTER(lv18holecover)
void lv18holecover::bind(eng::Binder<lv18holecover>& b) { b.field("speed", &lv18holecover::speed); }

void lv18holecover::update() { TiltSteering::steer(engine(), &gameObject(), speed); }

}  // namespace game
