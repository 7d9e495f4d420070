// A cannon's aim, slingshot-fashion: pressed with the general beside it,
// the pull back from where the finger went down turns the barrel, sets the
// launch force and shows the flight preview; letting go fires the ball.
// The camera pulls out while aiming. The first cannon of a level points
// the way with a hand.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/vec2.hpp>

namespace eng {
class ParticleSystem;
}

namespace game {

class Ball;
class Trajectory;

class GameTrajectoryManager final : public eng::Component {
    ENG_COMPONENT(GameTrajectoryManager)
public:
    static constexpr float kArmDistance = 3;  // units (3D) between the general and the barrel
    static constexpr float kMinPull = 1.5f;   // units: a shorter pull shoots as this one
    static constexpr float kAimZoom = 6;      // the follow camera's half height while aiming
    static constexpr float kZoomSeconds = 1;
    static constexpr float kBallGrowSeconds = 0.1f;
    static constexpr float kHintDelaySeconds = 1;
    static constexpr float kHintSwing = 1.5f;  // units the hand moves left and back
    static constexpr float kHintSwingSeconds = 1;
    static constexpr float kHintShowSeconds = 0.5f;
    static constexpr float kHintHideSeconds = 1;

    eng::Handle<Ball> ball;
    eng::Handle<Trajectory> trajectory;
    eng::Handle<eng::GameObject> bow;
    eng::Handle<eng::GameObject> CannonPosition;
    eng::Handle<eng::GameObject> HandTutorial;
    float pushForce = 4;
    eng::Handle<eng::ParticleSystem> ParticleCannon;
    bool isDragging = false;
    glm::vec2 startPoint{0};
    glm::vec2 endPoint{0};
    glm::vec2 direction{0};
    glm::vec2 force{0};
    float distance = 0;
    bool clicked = false;

    // Arming: the pointer went down on the cannon.
    void onPointerDown(const eng::PointerEvent& e) override;
    void start() override;
    void update() override;

    // The steps of an aim, given the pointer's world point (public for tests).
    void OnDragStart(glm::vec2 pointer);
    void OnDrag(glm::vec2 pointer);
    void OnDragEnd();

private:
    glm::vec2 pointerWorld() const;
    void showHint();
    void keepClearOfTroop();
};

}  // namespace game
