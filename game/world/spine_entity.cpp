// The shared body-animation player: body animations, faces, footsteps and
// the barricade pose.
#include "game/world/spine_entity.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics2d/collision_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/timing/timer_service.h"
#include "game/state/game_manager.h"
#include "game/world/level1.h"
#include "game/world/world_sound.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using namespace troop_names;

namespace {

constexpr const char* kFaceTimer = "face";
constexpr const char* kBlinkTimer = "blink";
constexpr const char* kSwordTimer = "sword";

// Food at or under this makes the face tired; warmth at or under this, sad.
constexpr int kTiredFaceFood = 10;
constexpr int kSadFaceWarmth = 60;
// Footsteps: the clip is one of nine, quiet, its pitch a little off each time.
constexpr int kFootstepClips = 9;
constexpr float kFootstepVolumeMin = 0.05f;
constexpr float kFootstepVolumeMax = 0.15f;
// The crossing and the battle show the soldiers' swords.
constexpr int kFirstSwordLevel = 2;
constexpr int kLastSwordLevel = 3;

}  // namespace

ENG_REGISTER(SpineEntity)
void SpineEntity::bind(eng::Binder<SpineEntity>& b) {
    b.field("skeletonAnimation", &SpineEntity::skeletonAnimation)
        .field("setAnimation", &SpineEntity::setAnimation)
        .op("UpdateFace", &SpineEntity::UpdateFace);
}

void SpineEntity::awake() {
    if (!skeletonAnimation.get()) skeletonAnimation = gameObject().getComponentInChildren<eng::SkeletonAnimation>(true);
    rb2d = gameObject().getComponent<eng::Rigidbody2D>();
}

void SpineEntity::start() {
    auto& timers = engine().timers();
    const float faceEvery = engine().random().range(kFaceMinSeconds, kFaceMaxSeconds);
    timers.schedule(
        *this, kFaceTimer, faceEvery, [this] { UpdateFace(); }, eng::TimerService::kForever);
    timers.schedule(*this, kSwordTimer, kSwordDelaySeconds, [this] { drawSword(); });
}

void SpineEntity::play(const std::string& animName, float Speed, bool Loop) {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (!anim || !anim->valid() || animName == setAnimation) return;
    if (auto entry = anim->setAnimation(0, animName, Loop)) entry->timeScale = Speed;
    setAnimation = animName;
}

void SpineEntity::UpdateFace() {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (!anim) return;
    // Outside a world scene (the viewer, a sample) the troop is fed and warm.
    const Level1* level = Level1::instance.get();
    const int food = level ? level->stats_food : Level1::kStatMax;
    const int warmth = level ? level->stats_cold : Level1::kStatMax;
    if (food <= kTiredFaceFood) {
        anim->setAttachment(kFaceSlot, kFaceTired);
    } else if (warmth <= kSadFaceWarmth) {
        anim->setAttachment(kFaceSlot, kFaceSad);
    } else {
        anim->setAttachment(kFaceSlot, kFaceBlink);
        engine().timers().schedule(*this, kBlinkTimer, kBlinkSeconds, [this] {
            if (auto* a = skeletonAnimation.get()) a->setAttachment(kFaceSlot, kFaceSkin);
        });
    }
}

void SpineEntity::drawSword() {
    const Level1* level = Level1::instance.get();
    if (!level || level->current_level < kFirstSwordLevel || level->current_level > kLastSwordLevel) return;
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (!anim || !anim->valid()) return;
    const eng::Skin* skin = anim->skeleton()->skin();
    if (skin && skin->name == kGeneralSkin) {
        anim->setAttachment(kSwordSlot, kSwordIn);
    } else if (engine().random().value() > 1 - kSwordOutChance) {
        anim->setAttachment(kSwordSlot, kSwordOut);
    }
}

void SpineEntity::update() {
    const eng::Rigidbody2D* body = rb2d.get();
    if (!body || std::abs(body->velocity().x) <= kFootstepSpeed) return;
    walk_counter += engine().time().deltaTime;
    if (walk_counter <= kFootstepSeconds) return;
    walk_counter = 0;
    auto& random = engine().random();
    const std::string clip = std::string(kFootstepPrefix) + std::to_string(random.range(1, kFootstepClips));
    const float volume = random.range(kFootstepVolumeMin, kFootstepVolumeMax);
    const float pitch = world::variedPitch(random);
    GameManager::getInstance().playSfx(clip, volume, pitch);
}

void SpineEntity::onCollisionEnter2D(const eng::Collision2D& collision) {
    const eng::GameObject* other = collision.gameObject.get();
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (!other || !other->compareTag(kTagBarrier)) return;
    barrierContacts.push_back(contactKey(collision));
    if (anim && barrierContacts.size() == 1) anim->setAnimation(kPoseTrack, kBarricadePose, true);
}

void SpineEntity::onCollisionExit2D(const eng::Collision2D& collision) {
    // Each of the body's colliders touches on its own, so the pose ends only
    // when the last touch does. The pair is known by its keys even when the
    // barricade was broken (destroyed) while leant on.
    const auto it = std::find(barrierContacts.begin(), barrierContacts.end(), contactKey(collision));
    if (it == barrierContacts.end()) return;
    barrierContacts.erase(it);
    if (!barrierContacts.empty()) return;
    if (eng::SkeletonAnimation* anim = skeletonAnimation.get()) anim->setEmptyAnimation(kPoseTrack, kPoseMixSeconds);
}

SpineEntity::ContactKey SpineEntity::contactKey(const eng::Collision2D& collision) {
    return {collision.collider.ref().key(), collision.otherCollider.ref().key()};
}

}  // namespace game
