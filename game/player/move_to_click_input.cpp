// The general's movement on foot and on horseback.
#include "game/player/move_to_click_input.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/track_entry.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/ui_system.h"
#include "game/state/game_manager.h"
#include "game/world/level1.h"
#include "game/world/world_math.h"
#include "game/world/world_names.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace names = world_names;
namespace anim = world_names::anim;

namespace {

// Turns presses into a target and walks the horse or the general towards it. Each frame update()
// reads the ground under the mover, seats the rider and lets a press set targetPosition; each
// physics step fixedUpdate() turns the distance to that target into a direction, a facing, an
// animation and a move. The static riding flag decides through movingBody() and movingRigidbody()
// which of the two is driven, and the static speed is shared by the ramp, the horse's walk rate
// and the idle timer. awake() has to fill the handles before start() uses them.
constexpr const char* kIdleTimer = "horseIdle";
constexpr float kHalfTurnDegrees = 180;

eng::SkeletonAnimation* skeletonOf(eng::GameObject* o) {
    return o ? o->getComponentInChildren<eng::SkeletonAnimation>(true) : nullptr;
}

std::string trackName(eng::SkeletonAnimation* s) { return s ? s->currentAnimationName(0) : std::string(); }

bool contains(const std::string& name, std::string_view part) { return name.find(part) != std::string::npos; }

// Squashes a skeleton and lets it spring back: the character is turning round.
void punchY(eng::TweenService& tweens, eng::GameObject& o, float to, float seconds) {
    // Two punches running together would both write the y scale. The new one counts from 1, not
    // from wherever the old one stopped, so quick turns leave no lasting squash.
    tweens.killAll(o);
    // A handle, not a pointer, goes into the callback: the object may be gone before the tween
    // ends.
    eng::Handle<eng::GameObject> h(&o);
    tweens
        .value(o, 1.0f, to, seconds,
               [h](float y) {
                   if (eng::GameObject* g = h.get()) {
                       // The scale is read afresh on each call and only y replaced, so a change of
                       // facing made during the punch survives.
                       glm::vec3 s = g->transform().localScale();
                       g->transform().setLocalScale({s.x, y, s.z});
                   }
               })
        .ease(eng::Ease::Punch);
}

}  // namespace

ENG_REGISTER(MoveToClickInput)

void MoveToClickInput::bind(eng::Binder<MoveToClickInput>& b) {
    b.field("newMovementCode", &MoveToClickInput::newMovementCode)
        .field("forceMagnitude", &MoveToClickInput::forceMagnitude)
        .field("maxSpeed", &MoveToClickInput::maxSpeed)
        .field("ZorV_maxRunSpeed", &MoveToClickInput::ZorV_maxRunSpeed)
        .field("ZorV_moveSpeed", &MoveToClickInput::ZorV_moveSpeed)
        .field("moveSpeed", &MoveToClickInput::moveSpeed)
        .field("maxRunSpeed", &MoveToClickInput::maxRunSpeed)
        .field("hitMask", &MoveToClickInput::hitMask)
        .field("max_speed", &MoveToClickInput::max_speed)
        .field("zorv_go", &MoveToClickInput::zorv_go)
        .op("ToggleRiding", &MoveToClickInput::ToggleRiding);
}

float MoveToClickInput::Clamp0360(float eulerAngles) { return world::clamp0360(eulerAngles); }

// Measures the angle between the normal and straight down, adds half a turn and negates it for a
// normal leaning left. Level ground gives 180 + 180 = 360, which Clamp0360 treats as a full turn.
// Ground rising 30 degrees to the right has the normal (-0.5, 0.87): 150 + 180 = 330, negated to
// -330, the same rotation as 30. A zero normal skips the acos and gives 180.
float MoveToClickInput::groundAngle(glm::vec2 normal) {
    constexpr glm::vec2 kDown{0, -1};
    float a = 0;
    if (glm::length(normal) > 0) {
        // Rounding can push the dot product just past 1 or -1, where acos returns NaN.
        const float c = std::clamp(glm::dot(kDown, world::normalised(normal)), -1.0f, 1.0f);
        a = glm::degrees(std::acos(c));
    }
    a += kHalfTurnDegrees;
    if (normal.x < 0 || normal.y < 0) a = -a;
    return a;
}

// Both bands include their ends and they are not mirror images: 12 degrees rising to the right
// stays 12 and is walked normally, while 12 degrees falling to the right is 348 and counts as
// unsafe.
bool MoveToClickInput::unsafeSlope(float rotation) {
    const float a = Clamp0360(rotation);
    return (a >= kUnsafeUpMin && a <= kUnsafeUpMax) || (a >= kUnsafeDownMin && a <= kUnsafeDownMax);
}

// Null on foot when the general was not found, so callers test the result.
eng::GameObject* MoveToClickInput::movingBody() const { return riding ? &gameObject() : zorv_go.get(); }

eng::Rigidbody2D* MoveToClickInput::movingRigidbody() const { return riding ? rb2d.get() : rb2d_zorv.get(); }

// ---- Set-up ----------------------------------------------------------

void MoveToClickInput::awake() {
    // A handle the scene has already set is kept, and the lookup by name only fills an empty one.
    // A missing object is logged and not fatal, which is why the later code tests these handles
    // before use.
    auto find = [this](eng::Handle<eng::GameObject>& into, const char* name) {
        if (!into) into = engine().findIncludingInactive(name);
        if (!into) eng::logWarning("MoveToClickInput: no '{}' in the scene", name);
    };
    skeletonAnimation = skeletonOf(&gameObject());
    find(horse_ground, names::kHorseGroundCheck);
    find(zorv_go, names::kZorvGo);
    find(zorv_offset, names::kZorvOffset);
    eng::GameObject* spine = engine().findIncludingInactive(names::kSpineZorv);
    zorv_skeleton = spine ? spine->getComponent<eng::SkeletonAnimation>() : nullptr;
    if (!zorv_skeleton) eng::logWarning("MoveToClickInput: no skeleton on '{}'", names::kSpineZorv);
}

void MoveToClickInput::start() {
    x = engine().findIncludingInactive(names::kMarkerX);
    rb2d = gameObject().getComponent<eng::Rigidbody2D>();
    // The target starts where the horse stands; left at the origin, it would send him walking as
    // soon as the scene begins.
    targetPosition = glm::vec2(transform().position());
    if (auto* s = skeletonAnimation.get()) s->setAnimation(0, anim::kIdle, true);
    engine().timers().schedule(
        *this, kIdleTimer, kIdleTimerSeconds, [this] { idleTick(); }, -1);
    if (auto* s = zorv_skeleton.get()) s->setAnimation(0, anim::kHorseIdle, true);
    eng::GameObject* general = zorv_go.get();
    rb2d_zorv = general ? general->getComponent<eng::Rigidbody2D>() : nullptr;
    // While he rides, carryRider() places the general every frame, so his body is taken out of the
    // simulation.
    if (auto* rb = rb2d_zorv.get()) rb->setSimulated(false);
    // The flag is static and keeps its value from one scene to the next, so a scene left on foot
    // would otherwise begin on foot.
    riding = true;
    // The general is set down beside his horse and may stand where it stands:
    // the two never push each other.
    if (auto* physics = engine().subsystem<eng::Physics2D>(); physics && general)
        for (auto* a : gameObject().getComponentsInChildren<eng::Collider2D>(true))
            for (auto* b : general->getComponentsInChildren<eng::Collider2D>(true)) physics->ignoreCollision(a, b);
}

// Does nothing while speed is above 0, which also covers the general walking, since both movers
// share that value. Otherwise idle2 plays once and the looping idle is queued behind it.
void MoveToClickInput::idleTick() {
    if (speed != 0) return;
    randomHorseSound();
    if (auto* s = skeletonAnimation.get()) {
        s->setAnimation(0, anim::kIdle2, false);
        s->addAnimation(0, anim::kIdle, true, kIdle2Seconds);
    }
}

// ---- Every frame: ground and presses --------------------------------

void MoveToClickInput::update() {
    // The ground check and the rider's seat come before the tests below, so they go on while the
    // level is paused or a panel is open.
    GroundCheck2();
    if (riding) carryRider();
    Level1* level = Level1::instance.get();
    if (!level) return;
    eng::GameObject* food = level->hud_toppings.get();
    if (!food || food->activeSelf() || level->above_button) return;
    eng::Input& in = engine().input();
    // Placed ahead of the pause test, so the bonfire preview follows a drag even in a paused
    // level.
    if (in.pointerHeld() && level->draggingFire) FireGroundCheck();
    if (level->paused || !in.pointerDown()) return;
    // A press that begins on a button or a panel is the HUD's, not a walk.
    if (eng::ui::pointerOverUi(engine(), in.pointerPosition())) return;
    handlePress(pointerWorld());
}

glm::vec2 MoveToClickInput::pointerWorld() const {
    const glm::vec3 p = eng::rayOnPlaneZ0(engine().mainView().rayThrough(engine().input().pointerPosition()));
    return {p.x, p.y};
}

// Puts the general on the horse's rider bone, or at the horse's origin when there is no skeleton
// or no such bone. Runs after the ground check each frame, and only while riding.
void MoveToClickInput::carryRider() {
    eng::GameObject* general = zorv_go.get();
    if (!general) return;
    glm::vec2 seat = glm::vec2(transform().position());
    if (auto* s = skeletonAnimation.get()) {
        if (auto bone = s->boneWorldPosition(names::kBoneRider))
            seat = *bone;
        else if (!riderBoneMissing_) {
            // This runs every frame, so the flag keeps the warning to a single line in the log.
            riderBoneMissing_ = true;
            eng::logWarning("MoveToClickInput: the horse has no bone '{}'; the general rides at its origin",
                            names::kBoneRider);
        }
    }
    general->transform().setPosition({seat, 0});
    if (eng::GameObject* offset = zorv_offset.get()) offset->transform().setPosition({seat, 0});
}

void MoveToClickInput::handlePress(glm::vec2 world) {
    // Returning before targetPosition is written leaves an earlier walk going.
    if (world.y > kTopBandY) return;
    eng::GameObject* body = movingBody();
    if (!body) return;
    const glm::vec2 at = glm::vec2(body->transform().position());
    targetPosition = world;
    // The bounds are applied before the distance is measured, so the choice to run uses the target
    // actually walked to. From x = 2 a press at 8 is 6 units off and far; with a right bound at 7
    // the target becomes 6.25, only 4.25 off, and he walks.
    LimitBounds();
    // Taking the mover's own height makes the distance purely horizontal.
    targetPosition.y = at.y;
    const Level1* level = Level1::instance.get();
    walk_target_far =
        level && level->current_level == kRunningLevel && glm::distance(targetPosition, at) > kFarTargetDistance;
    const bool right = targetPosition.x > at.x;
    // Only bounces when the press lies on the other side from the current facing; the scale itself
    // is turned in fixedUpdate(). A press exactly at the mover's x counts as left.
    if ((theScale.x == -1 && right) || (theScale.x == 1 && !right)) FlipBounce();
}

void MoveToClickInput::LimitBounds() {
    const Level1* level = Level1::instance.get();
    if (!level) return;
    if (eng::GameObject* r = level->boundRight.get()) {
        const float bx = r->transform().position().x;
        if (targetPosition.x > bx) targetPosition.x = bx - kBoundInset;
    }
    if (eng::GameObject* l = level->boundLeft.get()) {
        const float bx = l->transform().position().x;
        if (targetPosition.x < bx) targetPosition.x = bx + kBoundInset;
    }
}

void MoveToClickInput::GroundCheck2() {
    auto* physics = engine().subsystem<eng::Physics2D>();
    eng::GameObject* body = movingBody();
    if (!physics || !body) return;
    const glm::vec3 p = body->transform().position();
    // The ray starts 0.2 below the origin and is 1 long, so it finds ground down to 1.2 below. A
    // miss leaves the last normal, angle and unsafe_terrain in force.
    auto hit = physics->raycast({p.x, p.y - kGroundRayOffset}, {0, -1}, kGroundRayLength, std::uint32_t(hitMask));
    if (!hit) return;
    normalVector = hit->normal;
    angle = groundAngle(normalVector);
    // On foot the slope only sets the flag that picks the careful walk and the lower cap; the
    // general himself is not tilted.
    if (!riding) {
        unsafe_terrain = unsafeSlope(angle) || over_terrain;
        return;
    }
    // The horse leans with the ground. The turn goes the short way round:
    // the euler angle read back may be -10 for a target of 350.
    const float current = transform().localEulerAngles().z;
    // The remainder lies between -180 and 180. From 5 towards 345 the difference of 340 becomes
    // -20 and the target -15, instead of nearly a full turn.
    const float target = current + std::remainder(Clamp0360(angle) - current, 360.0f);
    // A new turn starts on every frame with a hit, so the previous one has to stop first or
    // several would drive the same rotation.
    slopeTween_.kill();
    slopeTween_ = engine().tweens().rotateZ(transform(), target, kSlopeTweenSeconds);
}

void MoveToClickInput::FireGroundCheck() {
    Level1* level = Level1::instance.get();
    auto* physics = engine().subsystem<eng::Physics2D>();
    if (!level || !physics) return;
    MousePosition = pointerWorld();
    auto hit = physics->raycast(MousePosition, {0, -1}, kFireRayLength, std::uint32_t(hitMask));
    eng::GameObject* preview = level->bonfire_preview.get();
    // Hidden first, so each early return below leaves no preview at an old spot.
    if (preview) preview->setActive(false);
    if (!hit) return;
    // These fields are shared with GroundCheck2(), which writes them again on its next hit;
    // unsafe_terrain is not touched here.
    normalVector = hit->normal;
    angle = groundAngle(normalVector);
    // Level ground within a hundredth of a degree counts as level: it shows no preview.
    const float a = Clamp0360(angle);
    // Level ground can read as just above 0 or just below 360, so the nearer of the two counts:
    // 359.995 is 0.005 away and is level.
    if (std::min(a, 360.0f - a) <= kLevelTolerance) return;
    if (!preview) return;
    preview->transform().setPosition({hit->point + kFirePreviewLift * hit->normal, 0});
    preview->setActive(true);
}

// ---- Every physics step: movement and animation ----------------------

void MoveToClickInput::fixedUpdate() {
    eng::GameObject* body = movingBody();
    if (!body) return;
    const glm::vec3 at = body->transform().position();
    // The mover's height changes along a slope, so the target is brought level with it at each
    // step, and the marker with it.
    targetPosition.y = at.y;
    const float d = std::abs(targetPosition.x - at.x);
    if (eng::GameObject* marker = x.get()) {
        marker->transform().setPosition({targetPosition, 0});
        if (auto* sprite = marker->getComponentInChildren<eng::SpriteRenderer>(true))
            sprite->color.a = std::clamp(kMarkerFadeRate * d, 0.0f, 1.0f);
    }
    // The horizontal axis has a say only within kArriveDistance of the target; farther off, the
    // direction to the target replaces it.
    float h = engine().input().axis("Horizontal");
    const float v = engine().input().axis("Vertical");
    theScale = body->transform().localScale();
    if (riding)
        if (eng::GameObject* general = zorv_go.get()) general->transform().setLocalScale(transform().localScale());
    if (d > kArriveDistance) {
        h = targetPosition.x > at.x ? 1.0f : -1.0f;
        theScale.x = h;
        body->transform().setLocalScale(theScale);
    }
    // Has to come before the rate is set, since a change of animation puts a new entry in
    // anim_track.
    animate(d);
    if (auto* entry = anim_track.get()) {
        if (riding) {
            // At the full riding speed of 4 the walk plays at rate 1, and it slows with the ramp.
            entry->timeScale = speed * kRidingAnimRate;
        } else {
            // Later tests override earlier ones, so a far target gives rate 1 even to a tired
            // general. max_speed is the cap left by an earlier CapVelocity(), which runs further
            // down.
            entry->timeScale = max_speed * kWalkingAnimRate;
            if (player_tired) entry->timeScale = max_speed;
            if (walk_target_far) entry->timeScale = 1;
        }
    }
    if (newMovementCode) {
        ApplyInput(h, v);
        CapVelocity();
    }
    // Called in both modes: with forces it moves nothing but still ramps speed, which the horse's
    // walk rate and the idle timer read.
    Move(h, v);
}

void MoveToClickInput::playWalking(const char* name) {
    eng::SkeletonAnimation* general = zorv_skeleton.get();
    if (!general || trackName(general) == name) return;
    auto entry = general->setAnimation(0, name, true);
    // An entry without an animation is not kept, so anim_track goes on pointing at the last usable
    // one.
    if (entry && entry->animation) anim_track = entry;
}

// Chooses by distance first: beyond kArriveDistance the mover walks, within it he idles.
// Animations are set only on a change, and on foot the horse is put back to its idle.
void MoveToClickInput::animate(float d) {
    eng::SkeletonAnimation* horse = skeletonAnimation.get();
    eng::SkeletonAnimation* general = zorv_skeleton.get();
    if (d > kArriveDistance) {
        if (!riding) {
            // Only when it is not playing already: set again every step, it would hold its first pose.
            if (horse && trackName(horse) != anim::kIdle) horse->setAnimation(0, anim::kIdle, true);
            // The order is the priority: tired comes before everything, even a far target, and a
            // far target comes before unsafe ground.
            if (player_tired)
                playWalking(anim::kWalkTired);
            else if (unsafe_terrain && !walk_target_far)
                playWalking(anim::kWalkUnsafe);
            else if (walk_target_far)
                playWalking(anim::kRun);
            else
                playWalking(anim::kWalk);
        } else if (horse && trackName(horse) != anim::kWalk) {
            auto entry = horse->setAnimation(0, anim::kWalk, true);
            // Only the horse's entry is kept, so fixedUpdate() scales the horse's walk and not the
            // rider's.
            if (entry && entry->animation) anim_track = entry;
            if (general) general->setAnimation(0, anim::kHorseWalk, true);
        }
        return;
    }
    // The idle tests below look for part of a name instead of the whole, so a variant whose name
    // contains the plain idle's is left to play out.
    if (!riding) {
        if (player_tired)
            playWalking(anim::kIdleTired);
        else if (general && !contains(trackName(general), anim::kIdle))
            general->setAnimation(0, anim::kIdle, true);
    } else if (horse && !contains(trackName(horse), anim::kIdle)) {
        horse->setAnimation(0, anim::kIdle, true);
        if (general) general->setAnimation(0, anim::kHorseIdle, true);
    }
}

// The push grows with the step's length: at 22 and a step of 0.02 s it is 0.44. The vertical axis
// is ignored.
void MoveToClickInput::ApplyInput(float h, float) {
    eng::Rigidbody2D* rb = movingRigidbody();
    if (!rb) return;
    const float f = riding ? moveSpeed : ZorV_moveSpeed;
    rb->addForce({f * h * engine().time().fixedDeltaTime, 0}, eng::ForceMode2D::Impulse);
}

void MoveToClickInput::CapVelocity() {
    eng::Rigidbody2D* rb = movingRigidbody();
    float cap = maxRunSpeed;
    if (!riding) {
        const Level1* level = Level1::instance.get();
        player_tired = level && level->stats_energy <= kTiredEnergy;
        cap = ZorV_maxRunSpeed;
        // Tired and unsafe together cost the slowdown once: 3 becomes 2, not 1. The far target is
        // tested last and wins over both, with 4.5.
        if (player_tired || unsafe_terrain) cap = ZorV_maxRunSpeed - kTiredSlowdown;
        if (walk_target_far) cap = ZorV_maxRunSpeed + kRunBoost;
    }
    // Stored before the test for a body, because the walking animation's rate needs it either way.
    max_speed = cap;
    if (!rb) return;
    glm::vec2 vel = rb->velocity();
    // Limits the size and keeps the direction: -6 under a cap of 5 becomes -5. The vertical speed
    // is left alone, so falls are not slowed.
    vel.x = std::copysign(std::min(std::abs(vel.x), cap), vel.x);
    rb->setVelocity(vel);
}

void MoveToClickInput::Move(float h, float v) {
    const float dt = engine().time().fixedDeltaTime;
    // Written at every step, so a value bound from the scene does not last.
    maxSpeed = riding ? kRidingMaxSpeed : kWalkingMaxSpeed;
    if (h != 0 || v != 0) {
        movement = {h, 0, v};
        const float k = riding ? kRidingRamp : kWalkingRamp;
        // With forceMagnitude 15 and a step of 0.02 s, riding gains 0.3 a step and reaches 4 on
        // the 14th.
        speed = std::min(speed + k * forceMagnitude * dt, maxSpeed);
    } else {
        // Without input movement is not reset, so the mover coasts on in its last direction until
        // speed reaches 0. The horse brakes more gently than the general.
        const float k = riding ? kRidingBrake : kWalkingBrake;
        speed = std::max(speed - k * forceMagnitude * dt, 0.0f);
    }
    if (newMovementCode)
        if (auto* horse = rb2d.get()) horse->setGravityScale(kForceGravityScale);
    movement = world::normalised(movement) * speed * dt;
    // In this mode the forces move the body; moving it here too would count the step twice.
    if (newMovementCode) return;
    eng::Rigidbody2D* rb = movingRigidbody();
    eng::GameObject* body = movingBody();
    if (rb)
        rb->movePosition(rb->position() + glm::vec2(movement.x, movement.y));
    else if (body)
        body->transform().translate({movement.x, movement.y, 0});
}

// ---- Mounting, turning -----------------------------------------------

void MoveToClickInput::ToggleRiding() {
    if (eng::GameObject* button = engine().findIncludingInactive(names::kBtnRide)) {
        glm::vec3 e = button->transform().localEulerAngles();
        e.z -= kHalfTurnDegrees;  // half a turn clockwise
        engine().tweens().rotateLocal(button->transform(), e, kRideButtonSpinSeconds).ease(eng::Ease::OutBack);
    }
    eng::GameObject* general = zorv_go.get();
    eng::SkeletonAnimation* skeleton = zorv_skeleton.get();
    if (riding) {
        if (general) {
            const glm::vec3 g = general->transform().position();
            if (eng::GameObject* offset = zorv_offset.get())
                offset->transform().setPosition({g.x, g.y - kDismountDrop, 0});
            if (eng::GameObject* ground = horse_ground.get()) {
                const glm::vec3 p = ground->transform().position();
                general->transform().setPosition({p.x, p.y + kDismountDrop, 0});
            }
        }
        if (auto* rb = rb2d_zorv.get()) {
            rb->setSimulated(true);
            // The body may still hold a velocity from his last walk, which would carry him off as
            // he gets down.
            rb->setVelocity({0, 0});
        }
        if (skeleton) skeleton->setAnimation(0, anim::kIdle, true);
        riding = false;
    } else {
        // No position is set here: the next update() sees riding and puts him in the saddle.
        if (auto* rb = rb2d_zorv.get()) rb->setSimulated(false);
        if (skeleton) skeleton->setAnimation(0, anim::kHorseIdle, true);
        riding = true;
    }
    // Called once riding holds its new value.
    if (Level1* level = Level1::instance.get()) level->ZoomToogle();
}

// Only x is chosen here; y and z are those fixedUpdate() last read from the mover. The facing
// lasts until a walk sets another.
void MoveToClickInput::FaceDirection(bool FlipLeft) {
    theScale.x = FlipLeft ? -1.0f : 1.0f;
    if (eng::GameObject* body = movingBody()) body->transform().setLocalScale(theScale);
    FlipBounce();
}

// On foot only the general bounces; while riding horse and rider bounce together, and the horse
// may make a sound.
void MoveToClickInput::FlipBounce() {
    auto& tweens = engine().tweens();
    if (riding) {
        if (auto* s = skeletonAnimation.get()) punchY(tweens, s->gameObject(), kBounceScaleY, kBounceSeconds);
        randomHorseSound();
    }
    if (auto* s = zorv_skeleton.get()) punchY(tweens, s->gameObject(), kBounceScaleY, kBounceSeconds);
}

void MoveToClickInput::randomHorseSound() {
    auto& random = engine().random();
    // A draw up to 0.6 stays silent, so about four calls in ten play a sound, at a pitch between
    // 0.7 and 1.1.
    if (random.range(0.0f, 1.0f) <= kHorseSoundChance) return;
    const float r2 = random.range(0.0f, 1.0f);
    const float p = random.range(-kHorseSoundPitchSpread, kHorseSoundPitchSpread);
    GameManager::getInstance().playSfx(r2 > 0.5f ? names::kSfxHorse1 : names::kSfxHorse2, kHorseSoundVolume,
                                       kHorseSoundPitch + p);
}

}  // namespace game
