// What the game adds to an engine the runner builds: the values its report
// shows (whether the running level was won or failed). A new engine is a
// fresh launch of the game, so the game's singletons start anew.
#pragma once

namespace eng {
class Engine;
}

namespace game {

void installGame(eng::Engine& engine);

}  // namespace game
