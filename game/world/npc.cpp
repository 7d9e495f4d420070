// A soldier's wandering, needs, animations and shots.
#include "game/world/npc.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/components/sprite_outline.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/track_entry.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "game/state/game_manager.h"
#include "game/world/level1.h"
#include "game/world/spine_entity.h"
#include "game/world/world_math.h"
#include "game/world/world_sound.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using namespace troop_names;

namespace {

// Timer names belong to the component that schedules them, so every soldier runs its own set under
// the same names.
constexpr const char* kIdleTimer = "idle";
constexpr const char* kPatrolTimer = "patrol";
constexpr const char* kNeedsTimer = "needs";
constexpr const char* kFlipTimer = "flip";
constexpr const char* kDressTimer = "dress";
constexpr const char* kShotTimer = "shot";
constexpr const char* kSwordHitTimer = "sword_hit";

// The level whose troop has needs, and the one whose hats stay at home.
constexpr int kCrossingLevel = 2;
constexpr int kPreparationsLevel = 1;

// Needs as the soldiers read them (the controller keeps them within 0..100).
constexpr int kStarvingFood = 0;     // at or under: sits down in the crossing
// The limits differ in kind: food of 9 is tired and 10 is not, while a warmth of exactly 50 walks
// cold yet is above the limit for standing cold.
constexpr int kTiredFoodBelow = 10;  // walks and stands tired, shows the food bubble
constexpr int kColdWalkWarmth = 50;  // at or under: walks cold
constexpr int kColdIdleWarmth = 49;  // at or under: stands cold

// Speed caps of the force-driven motion by the walk shown (m/s).
constexpr float kTiredCap = 0.9f;
constexpr float kWalkCap = 2.5f;
constexpr float kScaredCap = 4;
constexpr float kStarvingCap = 0;
constexpr float kGravityScale = 2.5f;
constexpr float kRampFactor = 1.5f;  // how much faster the position-driven motion gains and loses speed

// The search for a bonfire starts from this bound (m).
constexpr float kBonfireSearchBound = 9999;

// A soldier's own size, drawn once, and the bounce after a turn.
constexpr float kSizeMin = 0.95f;
constexpr float kSizeMax = 1;
constexpr float kBounceSquash = 0.95f;
constexpr float kBounceSeconds = 0.5f;
constexpr float kFlipChance = 0.6f;  // a draw above it turns a soldier facing right to the left

// A level-2 idle variety: "idle2" once, then "idle" this long after it starts.
constexpr float kIdle2Seconds = 2;
// A sword strike lands this long after it starts; a shot this long after its bang.
constexpr float kSwordHitSeconds = 0.16f;
constexpr float kShotSeconds = 0.05f;
// The target's "hit", then its idle a second later.
constexpr float kHitSeconds = 1;

// Shots: one of four clips, loud, the pitch a little off each time.
constexpr int kShotClips = 4;
constexpr float kShotVolume = 0.8f;

// The friends' uniforms, by a whole draw from 2 to 5.
constexpr int kFirstUniform = 2;
// The draw minus kFirstUniform is the index, so a draw of 3 gives the second entry. The number of
// entries must match the range drawn in dress.
constexpr const char* kUniforms[] = {"soldier4", "soldier1", "soldier2", "soldier3"};
// An enemy's head is one of these two, evenly.
constexpr const char* kEnemyHeadA = "soldier3";
constexpr const char* kEnemyHeadB = "soldier4";

// A match on part of the name, so variants such as "idle2" count as idle in RandomFlip and
// RandomIdle.
bool contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

}  // namespace

ENG_REGISTER(NPC)
void NPC::bind(eng::Binder<NPC>& b) {
    b.field("speed", &NPC::speed)
        .field("targetPosition", &NPC::targetPosition)
        .field("skeletonAnimation", &NPC::skeletonAnimation)
        .field("bubbleCold", &NPC::bubbleCold)
        .field("bubbleFood", &NPC::bubbleFood)
        .field("alive", &NPC::alive)
        .field("randomizeSkins", &NPC::randomizeSkins)
        .field("stationary", &NPC::stationary)
        .field("doNotFlip", &NPC::doNotFlip)
        .field("isEnemy", &NPC::isEnemy)
        .field("animationSuffix", &NPC::animationSuffix)
        .field("ButtonFinishedQuest", &NPC::ButtonFinishedQuest)
        .field("isCold", &NPC::isCold)
        .field("near_bonfire", &NPC::near_bonfire)
        .field("isStarving", &NPC::isStarving)
        .field("newMovementCode", &NPC::newMovementCode)
        .field("canPatrol", &NPC::canPatrol)
        .field("stop_movement", &NPC::stop_movement)
        .field("moveSpeed", &NPC::moveSpeed)
        .field("maxRunSpeed", &NPC::maxRunSpeed)
        .field("forceMagnitude", &NPC::forceMagnitude)
        .field("maxSpeed", &NPC::maxSpeed)
        .field("eventName", &NPC::eventName)
        .field("SpineObjectToShootAt", &NPC::SpineObjectToShootAt)
        .op("NeedsCheck", &NPC::NeedsCheck)
        .op("Patrol", &NPC::Patrol)
        .op("RandomFlip", &NPC::RandomFlip)
        .op("RandomIdle", &NPC::RandomIdle)
        .op("HitTarget", &NPC::HitTarget);
}

void NPC::awake() {
    // A skeleton set in the scene is kept. Otherwise the first one below the soldier is used,
    // inactive children included.
    if (!skeletonAnimation.get()) skeletonAnimation = gameObject().getComponentInChildren<eng::SkeletonAnimation>(true);
    SpineManager = gameObject().getComponent<SpineEntity>();
}

void NPC::start() {
    alive = true;
    Level1* level = Level1::instance.get();
    if (level) level->npc_list.emplace_back(&gameObject());
    // A troop walks in a crowd and the general rides through it: soldiers
    // do not push each other, nor him.
    if (auto* physics = engine().subsystem<eng::Physics2D>()) {
        // The rule is set for whole layers, not for pairs of objects, so it holds for everything
        // that shares the soldiers' layer and the general's.
        const int layer = gameObject().layer();
        physics->setLayerCollision(layer, layer, false);
        if (const eng::GameObject* general = level ? level->player.get() : nullptr)
            physics->setLayerCollision(layer, general->layer(), false);
    }
    closest_bonfire = {};

    auto& timers = engine().timers();
    auto& random = engine().random();
    constexpr int kForever = eng::TimerService::kForever;
    // Each soldier draws its own interval, so the troop does not change pose in step. The flag
    // drawn after each turn picks between the paired animations in chooseAnimation.
    timers.schedule(
        *this, kIdleTimer, random.range(kIdleMinSeconds, kIdleMaxSeconds),
        [this] {
            RandomIdle();
            alternateAnimation = engine().random().value() > 0.5f;
        },
        kForever);
    timers.schedule(
        *this, kPatrolTimer, random.range(kPatrolMinSeconds, kPatrolMaxSeconds),
        [this] {
            // The flag is read each time the timer fires, so a soldier made stationary later stops
            // choosing new targets. doNotFlip, in contrast, is read once in start.
            if (!stationary) Patrol();
        },
        kForever);
    timers.schedule(
        *this, kNeedsTimer, kNeedsSeconds,
        [this] {
            // Needs are checked in the crossing level alone. Elsewhere the timer still runs, but
            // changes nothing.
            const Level1* controller = Level1::instance.get();
            if (controller && controller->current_level == kCrossingLevel) NeedsCheck();
        },
        kForever);
    if (!doNotFlip)
        timers.schedule(
            *this, kFlipTimer, random.range(kFlipMinSeconds, kFlipMaxSeconds), [this] { RandomFlip(); }, kForever);

    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (anim) {
        // Not every soldier is of one height. A zero depth would make every
        // child's inverse transform NaN, so the depth stays 1.
        const float size = random.range(kSizeMin, kSizeMax);
        anim->transform().setLocalScale({size, size, 1});
    }

    // The body is fetched first because position() reads from it. Starting with the target at the
    // soldier's own place makes the distance zero, so he stands until a patrol or a fire moves the
    // target.
    rb2d = gameObject().getComponent<eng::Rigidbody2D>();
    targetPosition = position();

    if (anim && anim->valid()) {
        const eng::Skin* skin = anim->skeleton()->skin();
        if (skin && skin->name == kFriarSkin) {
            eng::logInfo("found fraile");
            anim->setAttachment(kHammerSlot, kHammer);
        }
    }
    if (randomizeSkins) timers.schedule(*this, kDressTimer, kDressDelaySeconds, [this] { dress(); });

    if (anim && anim->valid() && !eventName.empty()) {
        const eng::SkeletonData& data = anim->skeleton()->data();
        // The name is looked up once and kept as a pointer into the skeleton's data, which
        // onSkeletonEvent then compares. A name that is not found leaves it null, and events then
        // fire no shot.
        const int index = data.findEvent(eventName);
        eventData = index >= 0 ? &data.events[std::size_t(index)] : nullptr;
    }
    if (anim) anim->addEventListener([this](const eng::TrackEntry&, const eng::Event& e) { onSkeletonEvent(e); });

    if (anim) spriteGlow = anim->gameObject().getComponent<eng::SpriteOutline>();
    // The outline starts switched off; update turns it on while food is being dragged.
    if (auto* glow = spriteGlow.get()) glow->setEnabled(false);
}

void NPC::dress() {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (!anim || !anim->valid()) return;
    auto& random = engine().random();
    const int uniform = random.range(kFirstUniform, kFirstUniform + 3);
    // An enemy keeps the skin he came with and gets a drawn head further down instead.
    if (!isEnemy) anim->setSkin(kUniforms[uniform - kFirstUniform]);
    // The reset makes the slots take their attachments from the new skin. It must come before the
    // hat and head are changed, because it would undo both.
    anim->setSlotsToSetupPose();
    anim->applyNow();
    const Level1* level = Level1::instance.get();
    if (level && level->current_level == kPreparationsLevel) anim->setAttachment(kHatSlot, "");
    if (isEnemy) anim->setAttachment(kHeadSlot, random.value() < 0.5f ? kEnemyHeadA : kEnemyHeadB);
}

// The physics body is the authority when there is one; the transform serves soldiers without a
// body.
glm::vec2 NPC::position() const {
    if (const eng::Rigidbody2D* body = rb2d.get()) return body->position();
    const glm::vec3 p = transform().position();
    return {p.x, p.y};
}

// An unflipped skeleton looks right. With no usable skeleton the answer is also right.
bool NPC::facesRight() {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    return !anim || !anim->valid() || !anim->skeleton()->flipX;
}

void NPC::face(float x) {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    // A target at exactly the soldier's own x counts as being to the left, because only a greater
    // x faces right.
    if (anim && anim->valid()) anim->skeleton()->flipX = !(x > position().x);
}

void NPC::searchBonfire() {
    // A fire that has gone out is hidden but stays in the list: it warms no
    // one, so a soldier whose fire went out has none until another burns.
    closest_bonfire = {};
    const Level1* level = Level1::instance.get();
    if (!level) return;
    const glm::vec2 here = position();
    float best = kBonfireSearchBound;
    for (const auto& h : level->bonfires_list) {
        eng::GameObject* fire = h.get();
        // Hidden fires are passed over, including those hidden through a parent.
        if (!fire || !fire->activeInHierarchy()) continue;
        const glm::vec3 p = fire->transform().position();
        const float d = glm::distance(here, glm::vec2(p.x, p.y));
        // The comparison is strict, so of two fires at the same distance the earlier in the list
        // is kept.
        if (d < best) {
            best = d;
            closest_bonfire = fire;
        }
    }
    // The fire replaces the patrol target, and fixedUpdate then walks the soldier to it. With no
    // fire found, the old target stays and he carries on towards it.
    if (eng::GameObject* fire = closest_bonfire.get()) {
        const glm::vec3 p = fire->transform().position();
        targetPosition = {p.x, p.y};
    }
}

void NPC::NeedsCheck() {
    Level1* level = Level1::instance.get();
    if (!level) return;
    // Patrolling is allowed afresh at each check and withdrawn below only for a cold soldier
    // beside a fire, so he can wander again once he is warm or the fire is out.
    canPatrol = true;
    isCold = level->stats_cold < kColdBelow;
    if (!isCold) {
        if (auto* b = bubbleCold.get()) b->setActive(false);
        return;
    }
    if (auto* b = bubbleCold.get()) b->setActive(true);
    searchBonfire();
    // Measured again here: the fire may have gone out since the last frame.
    const eng::GameObject* fire = closest_bonfire.get();
    if (fire) {
        const glm::vec3 p = fire->transform().position();
        near_bonfire = glm::distance(position(), glm::vec2(p.x, p.y)) < kNearBonfire;
    } else {
        near_bonfire = false;
    }
    if (near_bonfire) {
        canPatrol = false;
        // Each soldier at a fire adds his own draw to the shared warmth, so three soldiers there
        // raise it three times per round of checks.
        level->stats_cold += engine().random().range(kWarmthMin, kWarmthMax);
    }
}

void NPC::update() {
    if (isCold) {
        // Measured every frame, because NeedsCheck runs only at intervals and the soldier walks
        // between two checks.
        const eng::GameObject* fire = closest_bonfire.get();
        if (fire && fire->activeInHierarchy()) {
            const glm::vec3 p = fire->transform().position();
            near_bonfire = glm::distance(position(), glm::vec2(p.x, p.y)) < kNearBonfire;
        } else {
            near_bonfire = false;
        }
        if (near_bonfire) {
            // The body is stopped so that he does not slide on past the fire. His target is the
            // fire that searchBonfire chose, so facing the target turns him to it.
            if (auto* body = rb2d.get()) body->setVelocity({0, 0});
            face(targetPosition.x);
        }
    }
    if (const Level1* level = Level1::instance.get()) {
        // Taken from the shared food every frame, so feeding the troop ends the hunger of all its
        // soldiers at once.
        isStarving = level->stats_food <= kStarvingFood;
        if (auto* glow = spriteGlow.get()) glow->setEnabled(level->draggingFood);
    }
}

void NPC::fixedUpdate() {
    // A sentry of the enemy holds its ground and its scene animation.
    if (stationary && isEnemy) return;
    const glm::vec2 here = position();
    // The target's height follows the soldier's, so slopes and falls do not count: a target at x 5
    // seen from x 2 is 3 away at any height.
    targetPosition.y = here.y;
    const float distance = glm::distance(glm::vec2(targetPosition.x, here.y), here);
    const eng::Input& input = engine().input();
    float h = input.axis("Horizontal");
    const float v = input.axis("Vertical");

    // This comes before the motion because it may replace h with the direction of the target and
    // sets maxRunSpeed, which CapVelocity applies below.
    chooseAnimation(distance, h);
    // Played after chooseAnimation, so a halted soldier stands idle even where the sitting
    // animation was just chosen.
    if (stop_movement)
        if (auto* spine = SpineManager.get()) spine->play(kIdle, 1, true);
    // Two ways of moving: the new code pushes the body with impulses and caps its speed, the other
    // steps the position in Move. Move is called for both, and in the new code sets just the
    // gravity and its own speed values.
    if (newMovementCode) {
        ApplyInput(h, v);
        CapVelocity();
    }
    Move(h, v);
}

// The cases go by priority: starving in the crossing, halted, walking to a target, warming at a
// fire, then standing. h is changed only while walking; otherwise it keeps the value read from the
// input axis.
void NPC::chooseAnimation(float distance, float& h) {
    SpineEntity* spine = SpineManager.get();
    auto play = [spine](const std::string& name) {
        if (spine) spine->play(name, 1, true);
    };
    const Level1* level = Level1::instance.get();
    // Without a controller both needs count as full, so the soldier shows neither hunger nor cold.
    const int food = level ? level->stats_food : Level1::kStatMax;
    const int warmth = level ? level->stats_cold : Level1::kStatMax;
    const bool crossing = level && level->current_level == kCrossingLevel;

    if (crossing && food <= kStarvingFood) {
        play(alternateAnimation ? kIdleSit : kIdleSit2);
        maxRunSpeed = kStarvingCap;
        return;
    }
    if (stop_movement) return;
    if (distance > kArrived) {
        const bool right = targetPosition.x > position().x;
        face(targetPosition.x);
        h = right ? 1.0f : -1.0f;
        // Hunger is tested before cold, so with food at 8 and warmth at 30 he walks tired, not
        // cold. Both walks share the same cap.
        if (food < kTiredFoodBelow) {
            play(kWalkTired);
            maxRunSpeed = kTiredCap;
        } else if (warmth <= kColdWalkWarmth) {
            play(alternateAnimation ? kWalkCold : kWalkCold2);
            maxRunSpeed = kTiredCap;
        } else if (alive) {
            play(std::string(kWalk) + animationSuffix);
            maxRunSpeed = kWalkCap;
        } else {
            play(kRunScared);
            maxRunSpeed = kScaredCap;
        }
        return;
    }
    if (near_bonfire && isCold) {
        play(alternateAnimation ? kIdleColdWarm : kIdleColdWarm2);
        return;
    }
    // Hidden first and shown again only for a tired soldier, so the bubble goes away at the first
    // step he stands fed.
    if (auto* b = bubbleFood.get()) b->setActive(false);
    if (food < kTiredFoodBelow) {
        play(kIdleTired);
        if (auto* b = bubbleFood.get()) b->setActive(true);
    } else if (warmth <= kColdIdleWarmth || isCold) {
        play(kIdleCold);
    } else {
        play(std::string(kIdle) + animationSuffix);
    }
}

void NPC::ApplyInput(float h, float v) {
    (void)v;  // soldiers only walk sideways; gravity does the rest
    // No push is no impulse: an impulse of zero would still wake a soldier
    // at rest, and a sleeping body costs the physics nothing.
    if (h == 0) return;
    // The push is scaled by the fixed step: a moveSpeed of 50 with h at 1 and a step of 0.02 s
    // gives an impulse of 1.
    if (auto* body = rb2d.get())
        body->addForce({moveSpeed * h * engine().time().fixedDeltaTime, 0}, eng::ForceMode2D::Impulse);
}

void NPC::CapVelocity() {
    eng::Rigidbody2D* body = rb2d.get();
    if (!body) return;
    glm::vec2 velocity = body->velocity();
    if (std::abs(velocity.x) <= maxRunSpeed) return;
    // Only the sideways part is cut and its direction kept: with a cap of 2.5, a velocity of -3
    // becomes -2.5. The vertical part is left to gravity.
    velocity.x = std::copysign(maxRunSpeed, velocity.x);
    body->setVelocity(velocity);
}

void NPC::Move(float h, float v) {
    const float dt = engine().time().fixedDeltaTime;
    maxSpeed = kStepSpeed;
    if (h != 0 || v != 0) {
        movement = {h, v, 0};
        // Speed climbs by a fixed amount per step up to maxSpeed and falls by the same amount to
        // zero, so the soldier eases in and out of a walk.
        speed = std::min(speed + forceMagnitude * dt * kRampFactor, maxSpeed);
    } else {
        // The last direction stays, so the soldier slides to a stop along it.
        speed = std::max(speed - forceMagnitude * dt * kRampFactor, 0.0f);
    }
    eng::Rigidbody2D* body = rb2d.get();
    if (newMovementCode && body) body->setGravityScale(kGravityScale);
    // The direction is normalised, so h and v together move him no faster than one alone.
    const glm::vec3 step = world::normalised(movement) * speed * dt;
    // In the new code the impulses already move the body, and stepping its position as well would
    // move it twice.
    if (newMovementCode) return;
    if (body) {
        // The step goes through the body when there is one, so physics knows of the move; the
        // transform is changed directly only without it.
        body->movePosition(body->position() + glm::vec2(step.x, step.y));
    } else {
        transform().setPosition(transform().position() + step);
    }
}

void NPC::Patrol() {
    // False while a cold soldier warms himself, which keeps his target on the fire.
    if (!canPatrol) return;
    // The draw is added to the old target, not to the soldier's place, so patrols add up even if
    // he has not arrived. The bounds below are what keep the sum inside the level.
    targetPosition.x += engine().random().range(-kPatrolReach, kPatrolReach);
    const Level1* level = Level1::instance.get();
    if (!level) return;
    if (const eng::GameObject* right = level->boundRight.get()) {
        const float bound = right->transform().position().x;
        // A target past the edge is set a little inside it: with the bound at 10 and an inset of
        // 1, a target of 12 becomes 9.
        if (targetPosition.x > bound) targetPosition.x = bound - kBoundInset;
    }
    if (const eng::GameObject* left = level->boundLeft.get()) {
        const float bound = left->transform().position().x;
        if (targetPosition.x < bound) targetPosition.x = bound + kBoundInset;
    }
}

void NPC::RandomFlip() {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (!anim || !anim->valid()) return;
    if (near_bonfire || isStarving || isCold) return;
    // Turning is limited to idle animations, so a soldier who walks keeps facing the way he goes.
    if (!contains(anim->currentAnimationName(0), kIdle)) return;
    const float r = engine().random().value();
    const bool right = facesRight();
    bool turned = false;
    // One draw serves both directions: 0.7 turns a soldier facing right to the left, 0.3 turns one
    // facing left to the right, and otherwise nothing happens. Over time he looks right more
    // often.
    if (r > kFlipChance && right) {
        anim->skeleton()->flipX = true;
        turned = true;
    } else if (r <= kFlipChance && !right) {
        anim->skeleton()->flipX = false;
        turned = true;
    }
    if (turned && !near_bonfire && !isStarving) bounce();
}

void NPC::bounce() {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (!anim) return;
    eng::GameObject& body = anim->gameObject();
    auto& tweens = engine().tweens();
    // Earlier tweens on the skeleton's object are ended first, so two bounces never work on the
    // same scale at once.
    tweens.killAll(body);
    // The squash is of the soldier's own height, which is not always 1.
    eng::Transform& t = body.transform();
    const float height = t.localScale().y;
    // The punch is an offset from the present height: at 0.96 it is 0.96 * (0.95 - 1), or -0.048.
    tweens.punchScale(t, {0, height * (kBounceSquash - 1), 0}, kBounceSeconds);
}

void NPC::RandomIdle() {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    if (!anim || !anim->valid()) return;
    if (stationary && isEnemy) return;
    if (near_bonfire || isStarving || isCold) return;
    if (!contains(anim->currentAnimationName(0), kIdle)) return;
    const Level1* level = Level1::instance.get();
    if (level && level->current_level == kCrossingLevel) {
        anim->setAnimation(0, kIdle2, false);
        anim->addAnimation(0, kIdle, true, kIdle2Seconds);
        return;
    }
    // Outside the crossing just the stationary soldiers go on from here, to play a firing
    // animation and return to their own idle.
    if (!stationary) return;
    if (animationSuffix.empty()) {
        eng::logWarning("no anim set for stationary npc");
        return;
    }
    const std::string fire = std::string(kFire) + animationSuffix;
    // The draw is 1 or 2 with equal chance, for the plain firing animation or its second variant.
    anim->setAnimation(0, engine().random().range(1, 2) == 1 ? fire : fire + kSecondVariant, false);
    anim->addAnimation(0, std::string(kIdle) + animationSuffix, true, 0);
    // The sword's hit is timed from here, while a shot's hit follows from the skeleton's event
    // through onSkeletonEvent and shoot.
    if (anim->currentAnimationName(0) == kFireSword)
        engine().timers().schedule(*this, kSwordHitTimer, kSwordHitSeconds, [this] { HitTarget(); });
}

void NPC::onSkeletonEvent(const eng::Event& e) {
    // Every event of the skeleton arrives here; only the one found in start goes on. A null
    // eventData stops them all.
    if (!eventData || e.data != eventData) return;
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    auto& random = engine().random();
    const std::string clip = std::string(kShotPrefix) + std::to_string(random.range(1, kShotClips));
    GameManager::getInstance().playSfx(clip, kShotVolume, world::variedPitch(random),
                                       anim ? &anim->transform() : &transform());
    engine().timers().schedule(*this, kShotTimer, kShotSeconds, [this] { shoot(); });
}

void NPC::shoot() {
    eng::SkeletonAnimation* anim = skeletonAnimation.get();
    // The effect is one scene object looked up by name and moved to this soldier's gun tip,
    // keeping its own depth. If the bone, the object or its particles are missing, no flash shows
    // but the target is still hit.
    if (anim)
        if (auto muzzle = anim->boneWorldPosition(kGunTipBone))
            if (eng::GameObject* fx = engine().findIncludingInactive(kShotEffect))
                if (auto* particles = fx->getComponent<eng::ParticleSystem>()) {
                    const glm::vec3 at{muzzle->x, muzzle->y, fx->transform().position().z};
                    fx->transform().setPosition(at);
                    particles->playAt(at);
                }
    HitTarget();
}

void NPC::HitTarget() {
    eng::GameObject* target = SpineObjectToShootAt.get();
    if (!target) return;
    auto* anim = target->getComponentInChildren<eng::SkeletonAnimation>(true);
    if (!anim || !anim->valid()) return;
    anim->setAnimation(0, kHit, false);
    anim->addAnimation(0, kIdle, false, kHitSeconds);
    // The target turns towards the shooter: with the shooter at x 1 and the target at x 4 it is
    // flipped to look left.
    anim->skeleton()->flipX = position().x <= target->transform().position().x;
}

void NPC::showHighlight(bool show) {
    // The highlight is the sprite on the first child, so that child must keep its place in the
    // order.
    if (gameObject().childCount() == 0) return;
    if (auto* sprite = gameObject().child(0)->getComponent<eng::SpriteRenderer>()) sprite->setEnabled(show);
}

void NPC::onPointerEnter(const eng::PointerEvent&) {
    Level1* level = Level1::instance.get();
    if (!level) return;
    if (level->current_level == kPreparationsLevel) {
        showHighlight(false);
        // In this level only the soldier who gave the running mission reacts. For the others
        // overNPC is not set, so they do not count as a place to drop anything.
        if (!level->on_quest || level->npc_quest.get() != &gameObject()) return;
        level->overNPC = true;
        const eng::GameObject* panel = level->hud_item_quest.get();
        // An open item panel is not enough here, something must also be in the drag. In the other
        // levels the open food panel alone lights the soldier up.
        if (panel && panel->activeInHierarchy() && level->draggingFood) showHighlight(true);
        return;
    }
    level->overNPC = true;
    const eng::GameObject* panel = level->hud_toppings.get();
    if (panel && panel->activeInHierarchy()) showHighlight(true);
}

void NPC::onPointerExit(const eng::PointerEvent&) {
    // Cleared without asking which soldier the pointer left, and the highlight goes off whatever
    // the level or mission.
    if (Level1* level = Level1::instance.get()) level->overNPC = false;
    showHighlight(false);
}

}  // namespace game
