// The goal trigger of the puzzle scenes: when a collider enters its trigger
// volume it acts by the scene it is in (a table of scene, entering collider
// and action), winning, failing or telling the controller on "gameContainer".
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

class Trigger final : public eng::Component {
    ENG_COMPONENT(Trigger)
public:
    // Where level 9's bread comes to rest in the basket, in the world.
    static constexpr glm::vec3 kLevel9RestPosition{-0.2f, -0.8f, 0};
    // Level 9's bread counts only when it enters close to the trigger's height.
    static constexpr float kLevel9MaxHeightDifference = 1.0f;

    eng::Handle<eng::GameObject> g;  // "gameContainer"

    void start() override;
    void onTriggerEnter(eng::Collider3D& other) override;

private:
    void tell(const char* message);
    void level9Catch(eng::GameObject& bread);
};

}  // namespace game
