// A cannon's ball: kinematic and hidden at the muzzle until the shot, then
// a dynamic body whose first touch of anything is the explosion: the nearest
// barricade within reach is damaged and the enemies near the blast are
// defeated. It never touches its own cannon.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {
class CircleCollider2D;
class Engine;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
struct Collision2D;
}  // namespace eng

namespace game {

class Ball final : public eng::Component {
    ENG_COMPONENT(Ball)
public:
    static constexpr float kBarricadeReach = 4;  // units in the plane from the blast
    static constexpr float kBlastRadius = 8;     // units (3D) within which enemies are defeated
    static constexpr float kMissSeconds = 4;     // a shot that has touched nothing by then is over
    static constexpr float kCleanUpSeconds = 0.2f;
    static constexpr float kRestZoom = 4;  // the follow camera's half height after a hit
    static constexpr float kZoomSeconds = 1;
    static constexpr float kPunchSeconds = 1.5f;
    static constexpr glm::vec3 kAimScale{0.5f, 0.5f, 0};
    static constexpr glm::vec3 kBlastScale{1.5f, 1.5f, 0};

    eng::Handle<eng::Rigidbody2D> rb;
    eng::Handle<eng::CircleCollider2D> circle_collider;
    eng::Handle<eng::ParticleSystem> ParticleExplosion;
    // The cannon the ball belongs to; its colliders never touch the ball
    // (none set: the nearest parent tagged "Cannon").
    eng::Handle<eng::GameObject> cannon;
    bool collided = false;
    bool shot = false;

    // Adds `force` to the body as an impulse: with the ball's mass of 1 it is the launch velocity.
    void Push(glm::vec2 force);
    void ActivateRb();
    void DesactivateRb();
    glm::vec3 pos() const;

    // The object tagged "Barrier" nearest `MyPosition` (3D), the first on a tie; none without one.
    static eng::GameObject* FindClosestBarrier(eng::Engine& engine, const eng::GameObject& MyPosition);

    // Four seconds after a shot: a ball still flying without a hit is put away.
    void MissCheck();
    // A fifth of a second after a hit: the ball is put away and the camera comes back.
    void HitCleanUp();

    void awake() override;
    void start() override;
    void onCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    void explode();
};

}  // namespace game
