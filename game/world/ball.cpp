// The ball's body switches, the explosion and its clean-ups.
#include "game/world/ball.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/collision_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/components/render_tweens.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "game/state/game_manager.h"
#include "game/world/barricade.h"
#include "game/world/level1.h"
#include "game/world/world_names.h"
#include "game/world/world_sound.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <limits>

namespace game {

namespace {

constexpr const char* kSfxExplosionPrefix = "explosion_large_0";
constexpr int kExplosionSounds = 4;

}  // namespace

ENG_REGISTER(Ball)
void Ball::bind(eng::Binder<Ball>& b) {
    b.field("ParticleExplosion", &Ball::ParticleExplosion).field("cannon", &Ball::cannon);
}

void Ball::awake() {
    rb = gameObject().getComponent<eng::Rigidbody2D>();
    circle_collider = gameObject().getComponent<eng::CircleCollider2D>();
    if (!rb || !circle_collider) eng::logWarning("Ball: {} has no body or no circle collider", gameObject().path());
    if (!cannon)
        for (eng::GameObject* o = gameObject().parent(); o; o = o->parent())
            if (o->tag() == world_names::kTagCannon) {
                cannon = o;
                break;
            }
    gameObject().setActive(false);
    shot = false;
}

void Ball::start() {
    // The ball leaves from inside its cannon: the two must never meet.
    auto* physics = engine().subsystem<eng::Physics2D>();
    eng::GameObject* own = cannon.get();
    if (!physics || !own || !circle_collider) return;
    for (auto* c : own->getComponentsInChildren<eng::Collider2D>(true))
        if (c != circle_collider.get()) physics->ignoreCollision(c, circle_collider.get());
}

void Ball::Push(glm::vec2 force) {
    eng::Rigidbody2D* body = rb.get();
    if (!body) return;
    // The physics step adds a step of gravity to the speed before it moves
    // the body, so a ball launched at `force` would fall half a step's worth
    // of gravity per second below the curve the preview draws. Half a step of
    // gravity against it puts the real flight on the drawn one.
    auto* physics = engine().subsystem<eng::Physics2D>();
    const glm::vec2 g = physics ? physics->gravity() * body->gravityScale() : glm::vec2(0);
    const glm::vec2 halfStep = -0.5f * g * engine().time().fixedDeltaTime * body->mass();
    body->addForce(force + halfStep, eng::ForceMode2D::Impulse);
}

void Ball::ActivateRb() {
    if (eng::Rigidbody2D* body = rb.get()) body->setBodyType(eng::RigidbodyType2D::Dynamic);
}

void Ball::DesactivateRb() {
    eng::Rigidbody2D* body = rb.get();
    if (!body) return;
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
    body->setBodyType(eng::RigidbodyType2D::Kinematic);
}

glm::vec3 Ball::pos() const { return transform().position(); }

eng::GameObject* Ball::FindClosestBarrier(eng::Engine& engine, const eng::GameObject& MyPosition) {
    const glm::vec3 from = MyPosition.transform().position();
    eng::GameObject* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (eng::GameObject* o : engine.findAllWithTag(Barricade::kTag)) {
        const glm::vec3 d = o->transform().position() - from;
        const float d2 = glm::dot(d, d);
        if (d2 < best) {
            best = d2;
            closest = o;
        }
    }
    return closest;
}

void Ball::MissCheck() {
    // A ball that hit in the last moments before this check is already
    // exploding: its own clean-up puts it away and brings the camera back.
    if (!shot || collided) return;
    eng::logInfo("ball hit nothing?");
    shot = false;
    gameObject().setActive(false);
}

void Ball::HitCleanUp() {
    if (!gameObject().activeSelf()) return;
    shot = false;
    gameObject().setActive(false);
    if (eng::FollowCamera* cam = eng::FollowCamera::active(engine())) {
        // From where it is now: a zoom still running (the general just got
        // off his horse) would otherwise fight this one.
        engine().tweens().killAll(*cam);
        eng::tweenOrthographicSize(engine().tweens(), *cam, kRestZoom, kZoomSeconds).ease(eng::Ease::InOutQuad);
    }
}

void Ball::onCollisionEnter2D(const eng::Collision2D&) {
    if (collided) return;
    explode();
}

void Ball::explode() {
    if (auto* c = circle_collider.get()) c->setEnabled(false);
    DesactivateRb();
    auto& random = engine().random();
    if (auto* fx = ParticleExplosion.get()) fx->playAt(pos());
    GameManager::getInstance().playSfx(fmt::format("{}{}", kSfxExplosionPrefix, random.range(1, kExplosionSounds)), 1,
                                       world::variedPitch(random), &transform());
    engine().tweens().scale(transform(), kBlastScale, kPunchSeconds).from(kAimScale).ease(eng::Ease::Punch);
    engine().timers().schedule(*this, "hitCleanUp", kCleanUpSeconds, [this] { HitCleanUp(); });
    collided = true;

    const glm::vec3 here = pos();
    if (eng::GameObject* barrier = FindClosestBarrier(engine(), gameObject())) {
        if (glm::distance(glm::vec2(barrier->transform().position()), glm::vec2(here)) < kBarricadeReach) {
            if (auto* barricade = barrier->getComponent<Barricade>()) barricade->ChangeSprite();
        } else {
            eng::logInfo("barricade too far!");
        }
    } else {
        // Nothing to compare with: the blast still reaches the soldiers.
        eng::logInfo("barricade too far!");
    }

    Level1* level = Level1::instance.get();
    if (!level) return;
    // A copy: a defeat may change the list's soldiers, never its length, but be safe.
    const auto soldiers = level->npc_list;
    for (const auto& h : soldiers) {
        eng::GameObject* soldier = h.get();
        if (!soldier || !soldier->activeInHierarchy()) continue;
        if (glm::distance(soldier->transform().position(), here) < kBlastRadius) level->AttackNPC(soldier, true);
    }
}

}  // namespace game
