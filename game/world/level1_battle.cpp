// The battle: the cannon panel, the cannon under the pointer and the attacks
// on enemy soldiers: the world controller's operations for them.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/components/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "game/player/move_to_click_input.h"
#include "game/state/game_manager.h"
#include "game/world/button_effect.h"
#include "game/world/button_names.h"
#include "game/world/level1.h"
#include "game/world/npc.h"
#include "game/world/spine_entity.h"
#include "game/world/world_objects.h"
#include "game/world/world_sound.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <string>

namespace game {

namespace {

using world::show;

constexpr const char* kCannonTemplate = "CANNON";
constexpr const char* kAnimSword = "fire_sword_special";
constexpr const char* kAnimGun = "fire_gun_special";
constexpr const char* kHatParticle = "hat_particle";
// Highest number appended to the shot sound's prefix. Numbering starts at 1, so raising this needs
// a clip for each added number.
constexpr int kGunSounds = 4;
constexpr float kHatRise = 1;  // units above the soldier the hat flies from

// Finds a scene effect by object name, inactive objects included. Returns null if the object or
// its particle component is missing, so callers must test the result; logOnce keeps repeated
// attacks from repeating the warning.
eng::ParticleSystem* particlesNamed(eng::Engine& engine, const char* name) {
    eng::GameObject* o = engine.findIncludingInactive(name);
    auto* p = o ? o->getComponent<eng::ParticleSystem>() : nullptr;
    if (!p) eng::logOnce(eng::LogLevel::Warning, fmt::format("Level1: no particle effect '{}' in the scene", name));
    return p;
}

}  // namespace

// "AttackNPC" is bound to the one-argument form, so an attack made through this operation always
// counts as the general's own and never as a cannon hit.
void Level1::bindBattle(eng::Binder<Level1>& b) {
    b.op("AttackNPC", &Level1::AttackNPCByGeneral)
        .op("ToggleCannon", &Level1::ToggleCannon)
        .op("SpawnCannon", &Level1::SpawnCannon);
}

// Riding is tested before the panel's state, so a mounted general can neither open nor close the
// panel; he says one of two refusals instead.
void Level1::ToggleCannon() {
    if (MoveToClickInput::riding) {
        const char* line = engine().random().value() < 0.5f ? button_names::kOnHorse : button_names::kGetDownFirst;
        if (typeInfo().op(button_names::kOpCallOut))
            call(button_names::kOpCallOut, std::string(line));
        else
            eng::logInfo("{}", line);
        return;
    }
    // Open or closed is read from the panel itself rather than from a flag, so the toggle stays
    // right if something else hides the panel.
    eng::GameObject* panel = hud_cannon.get();
    if (panel && panel->activeSelf()) {
        show(click_trap, false);
        show(btn_fire, true);
        show(btn_call, true);
        show(hud_cannon, false);
    } else {
        show(btn_fire, false);
        show(btn_call, false);
        show(click_trap, true);
        show(hud_cannon, true);
    }
}

void Level1::SpawnCannon() {
    eng::logInfo("SpawnCannon());");
    eng::TemplateRef cannon = engine().scenes().findTemplate(kCannonTemplate);
    if (!cannon) {
        eng::logWarning("Level1: no '{}' template; no cannon placed", kCannonTemplate);
        return;
    }
    // Only x and y come from the pointer; the depth is replaced by kCannonDepth. The quaternion
    // lists w first, so it means no rotation.
    const glm::vec3 at = engine().mainView().screenToWorld(engine().input().pointerPosition());
    engine().scenes().instantiate(cannon, {at.x, at.y, kCannonDepth}, glm::quat(1, 0, 0, 0));
}

void Level1::AttackNPC(eng::GameObject* AttackedNPC, bool ByCannon) {
    auto* soldier = AttackedNPC ? AttackedNPC->getComponent<NPC>() : nullptr;
    // isEnemy is cleared further down, so a second hit on the same soldier ends here and does not
    // restart his fade and removal timers.
    if (!soldier || !soldier->isEnemy) return;
    eng::logInfo("attacked {}", AttackedNPC->name());
    const glm::vec3 at = AttackedNPC->transform().position();
    eng::GameObject* general = player.get();
    auto& random = engine().random();

    if (!ByCannon && general) {
        // Depth is left out of the distance. A soldier 0.9 across and 1.2 up is 1.5 away, which
        // still counts as sword reach.
        const float d = glm::distance(glm::vec2(at), glm::vec2(general->transform().position()));
        eng::logInfo(" dist is {}", d);
        eng::SkeletonAnimation* spine = player_spine.get();
        if (d <= kSwordReach) {
            // The empty animation releases the attack track once the strike has played. For a 1 s
            // clip it is queued with a delay of 1.25 s and a mix of 0.25 s.
            if (spine)
                if (auto e = spine->setAnimation(kAttackTrack, kAnimSword, false))
                    spine->addEmptyAnimation(kAttackTrack, kSwordMixSeconds, e->duration() + kSwordMixSeconds);
        } else {
            if (spine)
                if (auto e = spine->setAnimation(kAttackTrack, kAnimGun, false))
                    spine->addEmptyAnimation(kAttackTrack, kGunMixSeconds, e->duration() + kGunAfterSeconds);
            GameManager::getInstance().playSfx(
                fmt::format("{}{}", troop_names::kShotPrefix, random.range(1, kGunSounds)), 1,
                world::variedPitch(random), &general->transform());
            // The puff leaves the gun's muzzle a moment after the shot, once per attack.
            eng::Handle<eng::SkeletonAnimation> spineHandle = spine;
            // The bone is read when the timer fires, not when the shot starts, so the puff appears
            // where the gun tip is by then. Both the effect and the skeleton are looked up again,
            // as either may be gone.
            engine().timers().schedule(*AttackedNPC, "muzzle", kMuzzleDelaySeconds, [this, spineHandle] {
                eng::ParticleSystem* puff = particlesNamed(engine(), troop_names::kShotEffect);
                eng::SkeletonAnimation* s = spineHandle.get();
                if (!puff || !s) return;
                if (auto tip = s->boneWorldPosition(troop_names::kGunTipBone)) puff->playAt({*tip, 0});
            });
        }
    }
    // Outside the branch above, so the general also turns towards a soldier hit by the cannon. The
    // argument is true when the soldier stands to his left.
    if (general)
        if (auto* move = engine().findObjectOfType<MoveToClickInput>(true))
            move->FaceDirection(at.x < general->transform().position().x);

    // A depth of 1, not 0: a flat scale has no inverse for the children.
    AttackedNPC->transform().setLocalScale({1, 1, 1});
    soldier->alive = false;
    // One the blast took is out of the battle at once: his attack button goes
    // with the blast rather than staying up over him while he fades.
    if (ByCannon)
        for (ButtonEffect* button : AttackedNPC->getComponentsInChildren<ButtonEffect>())
            if (button->id == button_names::kAttack && button->gameObject().activeSelf()) {
                button->gameObject().setActive(false);
                // While this flag is set, presses do not walk; it is cleared here because the
                // button that was under the pointer has just been hidden.
                above_button = false;
            }
    soldier->stationary = false;
    soldier->isEnemy = false;
    soldier->canPatrol = false;
    // Measured from the controller's position, not the soldier's: with the controller at x = 10
    // the target is x = 210. The target's y is left as it was.
    soldier->targetPosition.x = transform().position().x + kFleeDistance;

    eng::Handle<eng::SkeletonAnimation> skeleton = soldier->skeletonAnimation;
    // The fade starts at 3.5 s and lasts 1 s, so it ends at 4.5 s, half a second before the "gone"
    // timer switches the soldier off.
    engine().timers().schedule(*AttackedNPC, "fade", kFadeDelaySeconds, [this, skeleton] {
        eng::SkeletonAnimation* s = skeleton.get();
        if (!s) return;
        engine()
            .tweens()
            .value(*s, 1.0f, 0.0f, kFadeSeconds,
                   [skeleton](float a) {
                       // Looked up on each step, since the skeleton can disappear while the tween
                       // is running.
                       if (eng::SkeletonAnimation* live = skeleton.get()) live->setAlpha(a);
                   })
            .ease(eng::Ease::InOutQuad);
    });
    eng::Handle<eng::GameObject> gone = AttackedNPC;
    engine().timers().schedule(*AttackedNPC, "gone", kGoneSeconds, [gone] {
        // The soldier is deactivated, not destroyed.
        if (eng::GameObject* o = gone.get()) o->setActive(false);
    });

    if (eng::SkeletonAnimation* s = soldier->skeletonAnimation.get()) s->setAttachment(troop_names::kHatSlot, "");
    // Uses the position taken at the start of the attack: a soldier at (3, 2) sends his hat up
    // from (3, 3) at depth 0.
    if (eng::ParticleSystem* hat = particlesNamed(engine(), kHatParticle)) hat->playAt({at.x, at.y + kHatRise, 0});
}

}  // namespace game
