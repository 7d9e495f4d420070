// The body-animation player that the soldiers share with the general's
// skeleton: one looping body animation at a time on track 0, the face that
// follows the troop's needs, footsteps while running and the leaning pose
// against a barricade on its own track.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace eng {
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace eng

namespace game {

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
    void drawSword();

    eng::Handle<eng::Rigidbody2D> rb2d;
    float walk_counter = 0;  // seconds since the last footstep
};

}  // namespace game
