// The monkey: random input over any scene, to find what crashes or hangs.
// Its events are written as an input script, the steps the script player
// plays for walkthroughs, so they reach the game through the same injection
// as a child's fingers, and a failing run replays exactly with --script.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct MonkeyPlan {
    std::int64_t events = 0;
    std::uint64_t seed = 1;
    std::string scene;  // written into the script when given, so a replay starts there
};

// The monkey's events as script text (JSON): the same plan gives the same text.
std::string monkeyScript(const MonkeyPlan& plan);

}  // namespace app
