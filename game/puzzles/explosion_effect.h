// The explosion of levels 15 and 21: the scene's "explode" object jumps to
// just above the bread, plays its puff (the "play" trigger) and is gone
// shortly after.
#pragma once

#include <glm/glm.hpp>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace game {

class ExplosionEffect final {
public:
    static constexpr glm::vec3 kOffsetAboveBread{0, 0.3f, 0};
    static constexpr float kLifeSeconds = 0.6f;

    // Returns the explosion object, or null when the scene has none.
    static eng::GameObject* play(eng::Engine& engine, const eng::GameObject* bread);
};

}  // namespace game
