// A press on a bowl or the cake: the refusals in order, then Rosalba walks
// over and, a second later, picks the bowl up or spreads its cream.
#include "game/cake/bowl_logic.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/pointer_events.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/render_tweens.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "game/cake/cake_names.h"
#include "game/cake/colour_name.h"
#include "game/cake/level3.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/world/button_effect.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace game {

namespace n = cake_names;

namespace {
constexpr const char* kArriveTimer = "arrive";
constexpr const char* kArrowTimer = "arrowShow";

Level3* level() { return Level3::instance.get(); }

void fadeSprites(eng::GameObject& o, float alpha, float seconds) {
    for (auto* s : o.getComponentsInChildren<eng::SpriteRenderer>(true))
        eng::tweenAlpha(o.engine().tweens(), *s, alpha, seconds);
}

// A point of the skeleton's object space in the space of a bone's parent.
// The skeleton's own mirror sits in its root's transform, so going through
// the parent undoes it as well; a root bone undoes it by hand.
glm::vec2 inParentOf(const eng::Skeleton& skeleton, const eng::Bone& bone, glm::vec2 p) {
    if (bone.parent < 0) return {skeleton.flipX ? -p.x : p.x, p.y};
    const eng::Bone& parent = skeleton.bones()[std::size_t(bone.parent)];
    const glm::mat2 m(parent.a, parent.c, parent.b, parent.d);  // columns (a, c) and (b, d)
    if (glm::determinant(m) == 0) return p;
    return glm::inverse(m) * (p - glm::vec2(parent.worldX, parent.worldY));
}
}  // namespace

ENG_REGISTER(BowlLogic)
void BowlLogic::bind(eng::Binder<BowlLogic>& b) {
    b.field("cream", &BowlLogic::cream)
        .field("cream_color", &BowlLogic::cream_color)
        .field("cream_color_name", &BowlLogic::cream_color_name)
        .field("current_id", &BowlLogic::current_id)
        .op("tintComponents", &BowlLogic::tintComponents);
}

bool BowlLogic::isBowl() const { return current_id == n::kIdBowl; }
bool BowlLogic::isTorta() const { return current_id == n::kIdTorta; }

void BowlLogic::awake() {
    if (auto* button = gameObject().getComponent<ButtonEffect>()) current_id = button->id;
    if (!isBowl() && !isTorta())
        eng::logWarning("BowlLogic on '{}': id '{}' is neither a bowl nor the cake; presses do nothing",
                        gameObject().name(), current_id);
}

void BowlLogic::start() {
    if (!isBowl()) return;
    Level3* lv = level();
    if (!lv) {
        eng::logWarning("BowlLogic on '{}': no cake level to join", gameObject().name());
        return;
    }
    lv->registerBowl(gameObject());
    if (!cream && gameObject().childCount() > 0)
        if (auto* sprite = gameObject().child(0)->getComponentInChildren<eng::SpriteRenderer>(true))
            cream = &sprite->gameObject();
    const int i = lv->drawCreamColour();
    if (i < 0) {
        eng::logWarning("BowlLogic on '{}': the level has no named colours; the cream stays white",
                        gameObject().name());
        return;
    }
    cream_color = lv->colors[std::size_t(i)];
    cream_color_name = ColourName::upper(lv->nombresColores[std::size_t(i)]);
    if (eng::GameObject* c = cream.get())
        if (auto* sprite = c->getComponent<eng::SpriteRenderer>())
            eng::tweenColor(engine().tweens(), *sprite, cream_color, kCreamTintSeconds);
}

void BowlLogic::onPointerDown(const eng::PointerEvent& e) { press(e.screenPosition); }

const char* BowlLogic::refusal(const Level3& lv) const {
    if (GameData::getInstance().main && GameData::PanelTaskUp()) return "panel is up!";
    if (lv.doing_cake) return "busy on cake!";
    if (isBowl() && lv.hasColor) return "already picked a color!";
    if (isTorta() && !lv.hasColor) return "cant go to torta, no color!";
    if (lv.walking) return "busy!";
    if (auto* girl = GameData::getPetSkeleton())
        if (girl->currentAnimationName(0) == n::kAnimPick) return "busy!";
    return nullptr;
}

void BowlLogic::press(glm::vec2 screenPoint) {
    Level3* lv = level();
    if (!lv || (!isBowl() && !isTorta())) return;
    if (const char* why = refusal(*lv)) {
        eng::logInfo("{}", why);
        return;
    }
    if (isBowl() && cream_color != lv->target_color) {
        nope();
        eng::logInfo("this is not the color!");
        return;
    }
    walkHere(screenPoint);
    if (isTorta()) {
        if (eng::GameObject* a = lv->arrow.get()) fadeSprites(*a, 0, kArrowFadeSeconds);
        lv->doing_cake = true;
    }
    lv->walking = true;
    engine().timers().schedule(*this, kArriveTimer, kArriveSeconds, [this] { arrive(); });
}

void BowlLogic::nope() {
    if (auto* girl = GameData::getPetSkeleton()) {
        girl->setAnimation(0, n::kAnimNope, true);
        girl->addAnimation(0, n::kAnimIdle, true, kNopeIdleDelaySeconds);
    }
    GameManager::getInstance().playSfx(n::kSfxClickBad, 1, 1);
}

// She slides along her own floor line: the walk starts where her bone is and
// keeps its height, and only x goes to the point under the target.
bool BowlLogic::slideGirl(eng::SkeletonAnimation& girl, const glm::vec3& target, float seconds) {
    eng::Skeleton* skeleton = girl.skeleton();
    eng::Bone* bone = girl.findBone(n::kBonePet);
    if (!skeleton || !bone) {
        eng::logWarning("BowlLogic: no '{}' bone to walk with", n::kBonePet);
        return false;
    }
    const glm::vec3 local = girl.transform().inverseTransformPoint(target);
    const glm::vec2 goal = inParentOf(*skeleton, *bone, {local.x, local.y});
    const float y0 = bone->y;
    eng::Handle<eng::SkeletonAnimation> hg(&girl);
    girl.engine()
        .tweens()
        .value<float>(girl, bone->x, goal.x, seconds,
                      [hg, y0](float x) {
                          if (auto* g = hg.get()) g->setBoneLocalPosition(n::kBonePet, {x, y0});
                      })
        .ease(eng::Ease::InOutQuad);
    return true;
}

void BowlLogic::walkHere(glm::vec2 screenPoint) {
    eng::SkeletonAnimation* girl = GameData::getPetSkeleton();
    if (!girl || !slideGirl(*girl, transform().position(), kWalkSeconds)) return;
    // The pointer is taken in the camera's plane, so the camera's distance is
    // part of the walk's length and she always steps briskly.
    float d = 0;
    if (eng::Camera* camera = eng::Camera::main(engine()))
        if (auto boneWorld = girl->boneWorldPosition(n::kBonePet))
            d = glm::distance(camera->screenToWorld(screenPoint, 0), glm::vec3(*boneWorld, 0));
    if (auto entry = girl->setAnimation(1, n::kAnimWalk, true))
        entry->timeScale = std::max(kWalkSpeedPerUnit * d, kWalkMinSpeed);
    girl->addEmptyAnimation(1, kWalkFadeSeconds, kWalkFadeDelaySeconds);
}

void BowlLogic::arrive() {
    Level3* lv = level();
    if (!lv) return;
    lv->walking = false;
    if (isBowl()) {
        arriveAtBowl(*lv);
        return;
    }
    lv->showClone();
}

void BowlLogic::arriveAtBowl(Level3& lv) {
    lv.hasColor = true;
    tintComponents();
    if (MainScript* main = GameData::getInstance().main.get())
        main->PopUpBrainPanel(n::kBrainTitle,
                              lv.relleno_id <= Level3::kFirstLayer ? n::kSkillInstructions : n::kSkillColours);
    if (auto* girl = GameData::getPetSkeleton()) {
        girl->setAnimation(0, n::kAnimPick, false);
        girl->addAnimation(0, n::kAnimHold, true);
    }
    // A quick child is at the cake before the arrow shows: it then stays away.
    eng::Handle<Level3> hl(&lv);
    engine().timers().schedule(*this, kArrowTimer, kArrowShowDelaySeconds, [hl] {
        Level3* l = hl.get();
        if (!l || !l->hasColor || l->doing_cake) return;
        if (eng::GameObject* a = l->arrow.get()) fadeSprites(*a, 1, kArrowFadeSeconds);
    });
}

void BowlLogic::tintComponents() {
    if (auto* girl = GameData::getPetSkeleton()) girl->setSlotColour(n::kSlotCream, cream_color);
    Level3* lv = level();
    if (!lv) return;
    if (auto* clone = lv->pet_clone_skeleton.get()) clone->setSlotColour(n::kSlotCream, cream_color);
    lv->saved_color = cream_color;
    eng::GameObject* label = engine().findIncludingInactive(n::kColorText);
    eng::GameObject* holder = label ? label->parent() : nullptr;
    if (!holder) return;
    // Hidden once gone: a panel's corners keep their size at any scale, and
    // would stay on screen as a speck.
    eng::Handle<eng::GameObject> hh(holder);
    engine()
        .tweens()
        .scale(holder->transform(), glm::vec3(0), kNamePopOutSeconds)
        .ease(eng::Ease::InOutBack)
        .onComplete([hh] {
            if (eng::GameObject* h = hh.get(); h && h->transform().localScale().x <= 0) h->setActive(false);
        });
}

}  // namespace game
