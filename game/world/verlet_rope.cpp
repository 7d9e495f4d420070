// The Verlet rope step.
#include "game/world/verlet_rope.h"

namespace game {

void VerletRope::hang(glm::vec2, int, float) {}
void VerletRope::step(glm::vec2, std::optional<glm::vec2>, glm::vec2, float, int) {}
void VerletRope::constrain(glm::vec2, std::optional<glm::vec2>) {}

}  // namespace game
