// The world's values in the runner's end-of-run report, for walkthroughs and
// tests: the troop's needs, where the general is and whether he rides, and
// how many soldiers there are and how many are cold, sitting or following.
// Outside a world scene they read as zero and false.
#pragma once

namespace eng {
class Engine;
}

namespace game {

void installWorldReport(eng::Engine& engine);

}  // namespace game
