// A soldier of the world levels, friend or enemy: where it walks (wandering,
// following the general, to the nearest burning bonfire when the troop is
// cold), which body animation it shows by the troop's needs, its thought
// bubbles, sitting down when the troop starves, and the sentry's shots.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace eng {
class GameObject;
class Rigidbody2D;
class SkeletonAnimation;
class SpriteOutline;
struct Event;
struct EventData;
struct TrackEntry;
}  // namespace eng

namespace game {

class SpineEntity;

class NPC final : public eng::Component {
    ENG_COMPONENT(NPC)
public:
    // Timers, in seconds of game time; ranges are drawn once per soldier.
    static constexpr float kIdleMinSeconds = 6;
    static constexpr float kIdleMaxSeconds = 7;
    static constexpr float kPatrolMinSeconds = 2;
    static constexpr float kPatrolMaxSeconds = 6;
    static constexpr float kNeedsSeconds = 3;
    static constexpr float kFlipMinSeconds = 3;
    static constexpr float kFlipMaxSeconds = 5;
    static constexpr float kDressDelaySeconds = 0.1f;
    // How far a patrol step may go, and how far inside the bounds it stays (m).
    static constexpr float kPatrolReach = 10;
    static constexpr float kBoundInset = 0.75f;
    // Below this warmth the troop is cold; at a fire each soldier adds 10 to 19.
    static constexpr int kColdBelow = 76;
    static constexpr int kWarmthMin = 10;
    static constexpr int kWarmthMax = 19;
    static constexpr float kNearBonfire = 1.5f;  // metres
    static constexpr float kArrived = 1;         // metres from the target
    static constexpr float kStepSpeed = 2.5f;    // top speed every motion step starts from

    float speed = 0;
    glm::vec2 targetPosition{0};
    eng::Handle<eng::SkeletonAnimation> skeletonAnimation;  // taken from the children at creation
    eng::Handle<eng::GameObject> bubbleCold;
    eng::Handle<eng::GameObject> bubbleFood;
    bool alive = false;
    bool randomizeSkins = true;
    bool stationary = false;
    bool doNotFlip = false;
    bool isEnemy = false;
    std::string animationSuffix;
    eng::Handle<eng::GameObject> ButtonFinishedQuest;
    bool isCold = false;
    bool near_bonfire = false;
    bool isStarving = false;
    bool newMovementCode = false;
    bool canPatrol = true;
    bool stop_movement = false;
    float moveSpeed = 22;
    float maxRunSpeed = 4;
    float forceMagnitude = 15;
    float maxSpeed = 4.5f;
    std::string eventName;
    eng::Handle<eng::GameObject> SpineObjectToShootAt;

    // The motion step.
    void ApplyInput(float h, float v);
    void CapVelocity();
    void Move(float h, float v);

    // The timed steps (on the soldier's timers; public for tests and callers).
    void NeedsCheck();
    void Patrol();
    void RandomFlip();
    void RandomIdle();
    void HitTarget();

    // The bonfire the last search chose, or none.
    eng::GameObject* closestBonfire() const { return closest_bonfire.get(); }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onPointerEnter(const eng::PointerEvent& e) override;
    void onPointerExit(const eng::PointerEvent& e) override;

private:
    void dress();
    void onSkeletonEvent(const eng::Event& e);
    void shoot();
    // Picks the body animation and the speed cap; h becomes the walking
    // direction when the soldier walks to its target.
    void chooseAnimation(float distance, float& h);
    void searchBonfire();
    void face(float x);
    bool facesRight();
    void showHighlight(bool show);
    void bounce();
    glm::vec2 position() const;

    eng::Handle<eng::SpriteOutline> spriteGlow;
    eng::Handle<SpineEntity> SpineManager;
    eng::Handle<eng::GameObject> closest_bonfire;
    eng::Handle<eng::Rigidbody2D> rb2d;
    glm::vec3 movement{0};
    bool alternateAnimation = false;
    const eng::EventData* eventData = nullptr;
};

}  // namespace game
