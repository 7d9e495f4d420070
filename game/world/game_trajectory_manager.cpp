// The cannon's arming, aim, shot and first-cannon hint.
#include "game/world/game_trajectory_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/components/render_tweens.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "game/state/game_manager.h"
#include "game/world/ball.h"
#include "game/world/level1.h"
#include "game/world/trajectory.h"
#include "game/world/world_sound.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace game {

namespace {

// Turns a press, a pull and a release into a cannon shot. onPointerDown merely arms the cannon
// through clicked; update then drives OnDragStart, OnDrag and OnDragEnd from the mouse button.
// OnDrag keeps the latest launch vector in force, and OnDragEnd pushes the ball with whatever it
// holds, so the aim has to be updated before the release. Ball::shot closes the cycle: while it is
// set, no new aim begins and a release fires nothing.
constexpr const char* kSfxCannonPrefix = "cannon_fire_0";
constexpr int kCannonSounds = 5;
constexpr const char* kMissTimer = "missCheck";

void tweenHandAlpha(eng::Engine& engine, eng::GameObject& hand, float to, float seconds) {
    if (auto* sprite = hand.getComponent<eng::SpriteRenderer>()) eng::tweenAlpha(engine.tweens(), *sprite, to, seconds);
}

}  // namespace

ENG_REGISTER(GameTrajectoryManager)
void GameTrajectoryManager::bind(eng::Binder<GameTrajectoryManager>& b) {
    b.field("ball", &GameTrajectoryManager::ball)
        .field("trajectory", &GameTrajectoryManager::trajectory)
        .field("bow", &GameTrajectoryManager::bow)
        .field("CannonPosition", &GameTrajectoryManager::CannonPosition)
        .field("HandTutorial", &GameTrajectoryManager::HandTutorial)
        .field("pushForce", &GameTrajectoryManager::pushForce)
        .field("ParticleCannon", &GameTrajectoryManager::ParticleCannon);
}

void GameTrajectoryManager::start() {
    if (Ball* b = ball.get()) b->DesactivateRb();
    keepClearOfTroop();
    eng::GameObject* hand = HandTutorial.get();
    if (!hand) return;
    // Practically instant, so the hand stays unseen until showHint fades it in.
    tweenHandAlpha(engine(), *hand, 0, 0.01f);
    Level1* level = Level1::instance.get();
    if (!level || level->cannon_tutorial) {
        hand->setActive(false);
        return;
    }
    // Set when the hint is scheduled, not when it appears, so a second cannon started within the
    // delay already finds it true and hides its own hand.
    level->cannon_tutorial = true;
    engine().timers().schedule(*this, "hint", kHintDelaySeconds, [this] { showHint(); });
}

void GameTrajectoryManager::keepClearOfTroop() {
    // A cannon dropped among the troop must not land on anybody's head, and
    // its ball flies over them: the blast, not the ball, reaches the soldiers.
    auto* physics = engine().subsystem<eng::Physics2D>();
    Level1* level = Level1::instance.get();
    if (!physics || !level) return;
    // The setting applies to a pair of layers, so it covers everything on the cannon's layer, not
    // this object alone. The troop is taken as npc_list stands at this moment.
    const int own = gameObject().layer();
    if (eng::GameObject* general = level->player.get()) physics->setLayerCollision(own, general->layer(), false);
    for (const auto& h : level->npc_list)
        if (eng::GameObject* soldier = h.get()) physics->setLayerCollision(own, soldier->layer(), false);
}

// The swing starts from where the hand is now: at x 10 it moves between 10 and 8.5, looping
// without end.
void GameTrajectoryManager::showHint() {
    eng::GameObject* hand = HandTutorial.get();
    if (!hand) return;
    eng::Transform& t = hand->transform();
    engine()
        .tweens()
        .moveX(t, t.position().x - kHintSwing, kHintSwingSeconds)
        .ease(eng::Ease::InOutQuad)
        .loops(-1, eng::LoopType::PingPong);
    tweenHandAlpha(engine(), *hand, 1, kHintShowSeconds);
}

void GameTrajectoryManager::onPointerDown(const eng::PointerEvent&) {
    Level1* level = Level1::instance.get();
    eng::GameObject* general = level ? level->player.get() : nullptr;
    eng::GameObject* barrel = bow.get();
    // A missing level, general or barrel ends in the same refusal as a distance of kArmDistance or
    // more.
    if (general && barrel &&
        glm::distance(general->transform().position(), barrel->transform().position()) < kArmDistance)
        clicked = true;
    else
        eng::logInfo("too far to operate!");
}

glm::vec2 GameTrajectoryManager::pointerWorld() const {
    return glm::vec2(engine().mainView().screenToWorld(engine().input().pointerPosition()));
}

void GameTrajectoryManager::update() {
    const eng::Input& input = engine().input();
    const Ball* b = ball.get();
    if (clicked && input.mouseButtonDown(0) && b && !b->shot) {
        isDragging = true;
        OnDragStart(pointerWorld());
    }
    // Each release reaches OnDragEnd, even when this cannon was not being aimed; the checks at the
    // top of that method decide whether a shot leaves.
    if (input.mouseButtonUp(0)) {
        clicked = false;
        isDragging = false;
        OnDragEnd();
    }
    // isDragging is already cleared on a release, so the ball is not set back to the muzzle in the
    // frame it was pushed.
    if (isDragging) OnDrag(pointerWorld());
}

void GameTrajectoryManager::OnDragStart(glm::vec2 pointer) {
    if (eng::GameObject* hand = HandTutorial.get(); hand && hand->activeSelf())
        tweenHandAlpha(engine(), *hand, 0, kHintHideSeconds);
    if (Ball* b = ball.get()) {
        b->gameObject().setActive(true);
        b->DesactivateRb();
    }
    startPoint = pointer;
    if (Trajectory* t = trajectory.get()) t->Show();
    if (Ball* b = ball.get()) {
        engine().tweens().scale(b->transform(), Ball::kAimScale, kBallGrowSeconds);
        b->collided = false;
    }
    if (eng::FollowCamera* cam = eng::FollowCamera::active(engine())) {
        // From where it is now: a zoom still running (the general just got
        // off his horse) would otherwise fight this one.
        engine().tweens().killAll(*cam);
        eng::tweenOrthographicSize(engine().tweens(), *cam, kAimZoom, kZoomSeconds).ease(eng::Ease::InOutQuad);
    }
}

void GameTrajectoryManager::OnDrag(glm::vec2 pointer) {
    endPoint = pointer;
    // Points from the finger back to where it went down, so the ball flies opposite to the pull.
    // From (5, 2) to (2, -2) the pull is (3, 4): distance 5, direction (0.6, 0.8) and, with
    // pushForce 4, force (12, 16).
    const glm::vec2 pull = startPoint - endPoint;
    distance = glm::length(pull);
    // A pointer that has not moved has no direction; zero avoids dividing by zero, and force then
    // stays zero in spite of the minimum below.
    direction = distance > 0 ? pull / distance : glm::vec2(0);
    // Raises the length but keeps the direction: a pull of 0.5 counts as 1.5, a force of 6 at
    // pushForce 4. Longer pulls have no upper limit here.
    if (distance < kMinPull) distance = kMinPull;
    force = direction * distance * pushForce;
    if (eng::GameObject* barrel = bow.get())
        barrel->transform().setEulerAngles({0, 0, glm::degrees(std::atan2(direction.y, direction.x))});
    Ball* b = ball.get();
    eng::GameObject* muzzle = CannonPosition.get();
    if (!b || !muzzle) return;
    b->transform().setPosition(muzzle->transform().position());
    if (Trajectory* t = trajectory.get()) t->UpdateDots(b->pos(), force);
}

void GameTrajectoryManager::OnDragEnd() {
    Ball* b = ball.get();
    if (!b || !b->isActiveAndEnabled() || b->shot) {
        eng::logInfo("cant OnDragEnd ");
        return;
    }
    b->ActivateRb();
    b->Push(force);
    if (Trajectory* t = trajectory.get()) t->Hide();
    if (auto* c = b->circle_collider.get()) c->setEnabled(true);
    b->shot = true;
    if (auto* smoke = ParticleCannon.get())
        if (eng::GameObject* muzzle = CannonPosition.get()) smoke->playAt(muzzle->transform().position());
    auto& random = engine().random();
    // The draw includes both ends, so the names run from cannon_fire_01 to cannon_fire_05.
    GameManager::getInstance().playSfx(fmt::format("{}{}", kSfxCannonPrefix, random.range(1, kCannonSounds)), 1,
                                       world::variedPitch(random), &b->transform());
    // The callback holds a handle rather than the raw pointer, so a ball destroyed before the
    // timer fires is skipped.
    eng::Handle<Ball> shotBall = b;
    engine().timers().schedule(b->gameObject(), kMissTimer, Ball::kMissSeconds, [shotBall] {
        if (Ball* flying = shotBall.get()) flying->MissCheck();
    });
}

}  // namespace game
