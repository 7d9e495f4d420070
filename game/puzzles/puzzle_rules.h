// What every puzzle controller shares: when a gesture counts, when the
// per-frame rules stop, and the ways out of a level (through the scene's
// MainScript) and the sounds.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace eng {
class Engine;
class GameObject;
class Gestures;
}  // namespace eng

namespace game {

class PuzzleRules final {
public:
    // A gesture counts only when it has a record and the game is not locked
    // (a panel is up, or the level has just ended).
    static bool gestureCounts(const void* gesture);
    // True once the level is won or failed: frame and step rules stop then.
    static bool levelOver();
    static bool locked();
    static void win();
    static void fail();
    static void playSfx(const std::string& name);
    // The gesture service of the engine; null (logged once) when it has none.
    static eng::Gestures* gestures(eng::Engine& engine);
    // True while the level's instruction panel still covers the screen.
    static bool instructionsUp();
    // The selection of a gesture is this object (both present).
    static bool is(const eng::GameObject* selection, const eng::GameObject* object);
    // Lets a held bread fall: its rigid body stops being kinematic and gets
    // one push (newtons, for one physics step). False, with a warning naming
    // `level`, when there is no bread or it has no rigid body.
    static bool releaseBread(eng::GameObject* bread, glm::vec3 push, std::string_view level);
    // The child takes the bread: it flies off with the collect effect, goes, and the level is won.
    static void takeBread(eng::Engine& engine, eng::GameObject& bread);
};

}  // namespace game
