// The body-animation player that the soldiers share with the general's
// skeleton: one looping body animation at a time on track 0, the face that
// follows the troop's needs, footsteps while running and the leaning pose
// against a barricade on its own track.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace eng

namespace game {

// Names in the character skeletons and scenes that the troop's code uses.
namespace troop_names {
inline constexpr const char* kTagBarrier = "Barrier";
inline constexpr const char* kGeneralSkin = "zorv";
inline constexpr const char* kFriarSkin = "fraile";
inline constexpr const char* kFaceSlot = "face";
inline constexpr const char* kFaceTired = "face_tired";
inline constexpr const char* kFaceSad = "face_sad";
inline constexpr const char* kFaceBlink = "face_blink";
inline constexpr const char* kFaceSkin = "face_skin";
inline constexpr const char* kSwordSlot = "sword";
inline constexpr const char* kSwordIn = "sword_in";
inline constexpr const char* kSwordOut = "sword_out";
inline constexpr const char* kHammerSlot = "hammer";
inline constexpr const char* kHammer = "hammer";
inline constexpr const char* kHatSlot = "hat";
inline constexpr const char* kHeadSlot = "head";
inline constexpr const char* kGunTipBone = "gun_tip";
inline constexpr const char* kShotEffect = "soap_fx";
inline constexpr const char* kFootstepPrefix = "footstep_grass_walk_0";
inline constexpr const char* kShotPrefix = "gun_shotgun_shot_0";
// Body animations (track 0) and the pose (its own track).
inline constexpr const char* kBarricadePose = "idle_barricade";
inline constexpr const char* kIdle = "idle";
inline constexpr const char* kIdle2 = "idle2";
inline constexpr const char* kIdleSit = "idle_sit";
inline constexpr const char* kIdleSit2 = "idle_sit2";
inline constexpr const char* kIdleTired = "idle_tired";
inline constexpr const char* kIdleCold = "idle_cold";
inline constexpr const char* kIdleColdWarm = "idle_cold_warm";
inline constexpr const char* kIdleColdWarm2 = "idle_cold_warm2";
inline constexpr const char* kWalkTired = "walk_tired";
inline constexpr const char* kWalkCold = "walk_cold";
inline constexpr const char* kWalkCold2 = "walk_cold2";
inline constexpr const char* kRunScared = "run_scared";
inline constexpr const char* kWalk = "walk";
inline constexpr const char* kFire = "fire";
inline constexpr const char* kSecondVariant = "2";
inline constexpr const char* kFireSword = "fire_sword";
inline constexpr const char* kHit = "hit";
}  // namespace troop_names

class SpineEntity final : public eng::Component {
    ENG_COMPONENT(SpineEntity)
public:
    // Track of the barricade pose, above every body animation.
    static constexpr int kPoseTrack = 99;
    static constexpr float kPoseMixSeconds = 0.2f;
    // Faces change every 1.5 to 3 s; a blink lasts 0.15 s.
    static constexpr float kFaceMinSeconds = 1.5f;
    static constexpr float kFaceMaxSeconds = 3;
    static constexpr float kBlinkSeconds = 0.15f;
    static constexpr float kSwordDelaySeconds = 0.2f;
    static constexpr float kSwordOutChance = 0.7f;
    // A footstep every 0.2 s while the body runs faster than 2.5 m/s.
    static constexpr float kFootstepSpeed = 2.5f;
    static constexpr float kFootstepSeconds = 0.2f;

    eng::Handle<eng::SkeletonAnimation> skeletonAnimation;  // taken from the children at creation
    std::string setAnimation;                               // the last body animation set through play

    // Sets animName on track 0 unless it is the one set last, so that a
    // looping animation asked for every step is not restarted every step.
    void play(const std::string& animName, float Speed, bool Loop);

    // The face by the troop's needs (on its timer; public for the troop's tests).
    void UpdateFace();

    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter2D(const eng::Collision2D& collision) override;
    void onCollisionExit2D(const eng::Collision2D& collision) override;

private:
    // A touch between one of this body's colliders and a barricade's.
    using ContactKey = std::pair<std::uint64_t, std::uint64_t>;
    static ContactKey contactKey(const eng::Collision2D& collision);
    void drawSword();

    eng::Handle<eng::Rigidbody2D> rb2d;
    float walk_counter = 0;  // seconds since the last footstep
    std::vector<ContactKey> barrierContacts;
};

}  // namespace game
