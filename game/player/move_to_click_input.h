// The general's movement, on the horse's object: a press on the world sets a
// target at the character's height, and the horse (while he rides) or the
// general (on foot) goes there, facing it, tilted to the slope, walking
// carefully on unsafe ground and slowly when tired, with the animations to
// match. The ride button mounts and dismounts. While a bonfire is dragged
// from the HUD it also shows where the bonfire would land.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/timing/tween.h"

#include <glm/glm.hpp>

#include <memory>

namespace eng {
class Rigidbody2D;
class SkeletonAnimation;
struct TrackEntry;
}  // namespace eng

namespace game {

class MoveToClickInput final : public eng::Component {
    ENG_COMPONENT(MoveToClickInput)
public:
    // Presses above this world height are the HUD's band, not the world's.
    static constexpr float kTopBandY = 4.7f;
    static constexpr float kBoundInset = 0.75f;     // units inside a bound
    static constexpr float kFarTargetDistance = 5;  // units; only the battle runs
    static constexpr int kRunningLevel = 3;
    static constexpr float kArriveDistance = 1;      // units
    static constexpr float kMarkerFadeRate = 0.3f;   // marker alpha per unit of distance
    static constexpr float kGroundRayOffset = 0.2f;  // below the body's origin
    static constexpr float kGroundRayLength = 1;
    static constexpr float kFireRayLength = 3.5f;
    static constexpr float kFirePreviewLift = 0.5f;  // along the ground's normal
    static constexpr float kLevelTolerance = 0.01f;  // degrees: what counts as level ground
    static constexpr float kUnsafeUpMin = 15, kUnsafeUpMax = 35;
    static constexpr float kUnsafeDownMin = 325, kUnsafeDownMax = 350;
    static constexpr float kSlopeTweenSeconds = 0.15f;
    static constexpr float kRidingMaxSpeed = 4;
    static constexpr float kWalkingMaxSpeed = 2.5f;
    static constexpr float kRidingRamp = 1, kWalkingRamp = 1.5f;
    static constexpr float kRidingBrake = 0.6f, kWalkingBrake = 1.5f;
    static constexpr float kForceGravityScale = 2.5f;
    static constexpr float kRidingAnimRate = 0.25f;  // horse walk speed per unit of speed
    static constexpr float kWalkingAnimRate = 0.5f;
    static constexpr int kTiredEnergy = 10;        // this much or less: tired
    static constexpr float kTiredSlowdown = 1;     // units per second off the cap
    static constexpr float kRunBoost = 1.5f;       // units per second onto the cap
    static constexpr float kDismountDrop = 0.42f;  // the general stands this far above the ground check
    static constexpr float kRideButtonSpinSeconds = 0.5f;
    static constexpr float kIdleTimerSeconds = 10;
    static constexpr float kIdle2Seconds = 2;
    static constexpr float kBounceSeconds = 0.5f;
    static constexpr float kBounceScaleY = 0.9f;
    static constexpr float kHorseSoundChance = 0.6f;  // a draw above this plays one
    static constexpr float kHorseSoundVolume = 0.1f;
    static constexpr float kHorseSoundPitch = 0.9f, kHorseSoundPitchSpread = 0.2f;

    // The general sits on the horse; every world scene starts so.
    static inline bool riding = true;
    // The ramped travel speed (units per second), 0 when standing.
    static inline float speed = 0;

    glm::vec2 MousePosition{0};
    glm::vec2 targetPosition{0};
    eng::Handle<eng::Rigidbody2D> rb2d;
    eng::Handle<eng::Rigidbody2D> rb2d_zorv;
    eng::Handle<eng::GameObject> x;
    eng::Handle<eng::GameObject> zorv_go;
    eng::Handle<eng::GameObject> zorv_offset;
    eng::Handle<eng::GameObject> horse_ground;
    eng::Handle<eng::SkeletonAnimation> zorv_skeleton;
    eng::Handle<eng::SkeletonAnimation> skeletonAnimation;
    bool newMovementCode = false;
    glm::vec2 normalVector{0};
    float angle = 0;
    bool over_terrain = false;
    bool unsafe_terrain = false;
    glm::vec3 movement{0};
    float forceMagnitude = 15;
    float maxSpeed = 5;
    bool player_tired = false;
    std::shared_ptr<eng::TrackEntry> anim_track;
    float ZorV_maxRunSpeed = 3;
    float ZorV_moveSpeed = 20;
    float moveSpeed = 22;
    float maxRunSpeed = 5;
    glm::vec3 theScale{0};
    int hitMask = -1;  // every layer
    float max_speed = 0;
    bool walk_target_far = false;

    void ToggleRiding();
    void FaceDirection(bool FlipLeft);
    void ApplyInput(float h, float v);
    static float Clamp0360(float eulerAngles);
    // Whether ground of this rotation (degrees, as the ground check keeps it)
    // is walked carefully: a moderate slope up or down, not a cliff.
    static bool unsafeSlope(float rotation);
    // The ground's rotation from a hit normal: 0 level, θ rising to the right
    // by θ, -θ (so 360 - θ) falling to the right.
    static float groundAngle(glm::vec2 normal);

    // The object that moves now: the horse while riding, else the general.
    eng::GameObject* movingBody() const;
    eng::Rigidbody2D* movingRigidbody() const;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // A press on the world at this world point (the HUD band and the bounds applied).
    void handlePress(glm::vec2 world);
    void CapVelocity();
    void Move(float h, float v);

private:
    void GroundCheck2();
    void FireGroundCheck();
    void LimitBounds();
    void carryRider();
    glm::vec2 pointerWorld() const;
    void animate(float d);
    void playWalking(const char* name);
    void FlipBounce();
    void randomHorseSound();
    void idleTick();

    eng::Tween slopeTween_;
    bool riderBoneMissing_ = false;
};

}  // namespace game
