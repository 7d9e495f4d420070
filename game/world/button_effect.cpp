// The world button: press feedback, the wrong choice, the OK button's fill
// and the actions by id. The actions are operations of the world level
// controller reached by name through the type registry, so an id whose
// operation comes with later work (missions, supplies, attacks) logs once
// and does nothing until the controller binds it.
#include "game/world/button_effect.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/components/render_tweens.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/flow/main_script.h"
#include "game/player/move_to_click_input.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/singletons.h"
#include "game/world/button_names.h"
#include "game/world/level1.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace game {

namespace n = button_names;

// Turns presses on a button into feedback and an action picked by `id`. HUD events squash and pop
// the button on press and act on release, through `runHudAction`. World events split the work:
// chopping, attacking and riding happen on press, quest and food actions on release, and both
// halves stop while the instruction panel is up. Most actions end in `callLevel`, which finds the
// operation by name on the level controller. `start` must run before the first press, because the
// scale tweens return to the rest scale it records.
ENG_REGISTER(ButtonEffect)
void ButtonEffect::bind(eng::Binder<ButtonEffect>& b) {
    b.field("wrongChoice", &ButtonEffect::wrongChoice)
        .field("btn_consigna_ok", &ButtonEffect::btn_consigna_ok)
        .field("DoNotAnimate", &ButtonEffect::DoNotAnimate)
        .field("id", &ButtonEffect::id)
        .field("FunctionToCall", &ButtonEffect::FunctionToCall)
        .field("EnableGameObject", &ButtonEffect::EnableGameObject)
        .field("NoFetch", &ButtonEffect::NoFetch)
        .field("InformationOnly", &ButtonEffect::InformationOnly)
        .field("SpecialAudio", &ButtonEffect::SpecialAudio)
        .custom("SpecialNarration", {eng::FieldKind::List, eng::FieldKind::Record},
                [](ButtonEffect& e, const eng::FieldValue& v) {
                    // The list alone cannot tell an absent field from an empty one, so the flag
                    // keeps that difference: an empty list still sets it to true.
                    e.hasSpecialNarration = v.kind != eng::FieldValue::Kind::Null;
                    return eng::convert::to(v, e.SpecialNarration);
                });
}

namespace {

void playSfx(const char* name, float volume = 1, float pitch = 1, eng::Transform* at = nullptr) {
    Singletons::gameManager().playSfx(name, volume, pitch, at);
}

MainScript* runningMain() { return Singletons::gameData().main.get(); }

// The level number the click sounds go by: the world controller's, else the running level's.
int currentLevel() {
    // With neither a controller nor a running level the number is 0, which `playPressSound` treats
    // like any level other than 1.
    if (Level1* level = Level1::instance.get()) return level->current_level;
    MainScript* main = runningMain();
    return main ? main->clevel() : 0;
}

// The alpha of a screen element, whichever of a group or an image it has.
void setUiAlpha(eng::GameObject& o, float alpha) {
    // The group wins when an object has both, and `tweenUiAlpha` picks in the same order, so a
    // value set here is the one the fade then starts from. With neither component nothing happens.
    if (auto* g = o.getComponent<eng::ui::CanvasGroup>())
        g->alpha = alpha;
    else if (auto* img = o.getComponent<eng::ui::Image>())
        img->color.a = alpha;
}

void tweenUiAlpha(eng::TweenService& tweens, eng::GameObject& o, float to, float seconds, eng::Ease ease) {
    if (auto* g = o.getComponent<eng::ui::CanvasGroup>())
        eng::ui::tweenAlpha(tweens, *g, to, seconds).ease(ease);
    else if (auto* img = o.getComponent<eng::ui::Image>())
        eng::ui::tweenAlpha(tweens, *img, to, seconds).ease(ease);
}

}  // namespace

// The x scale sets the step for all three axes: a rest scale of (2, 1, 1) loses 0.3 on each and
// gives (1.7, 0.7, 0.7).
glm::vec3 ButtonEffect::squashedScale() const { return originalScale - glm::vec3(kSquashShare * originalScale.x); }

void ButtonEffect::start() {
    // Read before any tween has touched the scale. Taken in the middle of a squash, it would make
    // the smaller size the one the button settles back to.
    originalScale = transform().localScale();
    if (btn_consigna_ok) startFill();
    checkHitbox();
    registerWithLevel();
}

void ButtonEffect::startFill() {
    // The children are found by position: the first is the fill bar, the second the check mark
    // that `filled` brings to full alpha.
    fill = gameObject().childCount() > 0 ? gameObject().child(0) : nullptr;
    eng::GameObject* bar = fill.get();
    auto* rect = bar ? bar->getComponent<eng::ui::RectTransform>() : nullptr;
    if (!rect) {
        eng::logWarning("ButtonEffect: the OK button {} has no fill bar; it can be pressed at once",
                        gameObject().path());
        // Clearing the handle makes `update` return early, and setting the flag here stands in for
        // the timer, which is not scheduled on this path.
        fill = nullptr;
        canBeClicked_ = true;
        return;
    }
    const float fillSeconds = MainScript::mobile ? kFillSecondsMobile : kFillSecondsTutorial;
    auto& tweens = engine().tweens();
    bRect = {rect->offsetMax().x, 0};
    // The tween moves only `bRect`; `update` copies it to the bar. It runs from the bar's own
    // right offset to 0.1, so the starting width comes from the scene.
    tweens.value(*this, bRect, glm::vec2(kFillWidthEnd, 0), fillSeconds, [this](glm::vec2 v) { bRect = v; });
    setUiAlpha(*bar, 0);
    tweenUiAlpha(tweens, *bar, 1, fillSeconds, eng::Ease::OutQuad);
    eng::GameObject* check = gameObject().childCount() > 1 ? gameObject().child(1) : nullptr;
    if (check) setUiAlpha(*check, kCheckHalfAlpha);
    // Same length as the fill, so the button accepts a release when the bar is full: after 2
    // seconds on mobile, otherwise after 1.
    engine().timers().schedule(*this, "filled", fillSeconds, [this] { filled(); });
}

void ButtonEffect::filled() {
    canBeClicked_ = true;
    eng::GameObject* check = gameObject().childCount() > 1 ? gameObject().child(1) : nullptr;
    if (!check) return;
    auto& tweens = engine().tweens();
    tweenUiAlpha(tweens, *check, 1, kCheckFadeSeconds, eng::Ease::OutQuad);
    // A punch swings by its amount and settles back: the check pops once.
    const glm::vec3 s = transform().localScale();
    tweens.punchScale(check->transform(), {s.x, s.y, 0}, kCheckPunchSeconds);
}

void ButtonEffect::update() {
    eng::GameObject* bar = fill.get();
    if (!bar) return;
    if (auto* rect = bar->getComponent<eng::ui::RectTransform>()) {
        glm::vec2 offset = rect->offsetMax();
        // Only x is replaced. The y offset is read back from the rect and written unchanged, so
        // the bar keeps its height.
        offset.x = bRect.x;
        rect->setOffsetMax(offset);
    }
}

// Only reports and changes nothing. A sphere collider that is present but disabled counts as
// missing, and the search goes on to the other things that could take a press; the error is logged
// when none of them is found.
void ButtonEffect::checkHitbox() const {
    auto* sphere = gameObject().getComponent<eng::SphereCollider>();
    if (sphere && sphere->enabled()) return;
    const std::string start = "No hitbox for this button! -> " + gameObject().name();
    if (gameObject().getComponent(n::kDraggableType))
        eng::logWarning("{} (using its DraggableUI)", start);
    else if (gameObject().getComponent<eng::ui::Image>())
        eng::logWarning("{} (using the screen image)", start);
    else if (gameObject().getComponent<eng::CircleCollider2D>())
        eng::logWarning("{} (using a 2D circle collider)", start);
    else
        eng::logError("{} (it has nothing to be pressed by)", start);
}

void ButtonEffect::registerWithLevel() {
    Level1* level = Level1::instance.get();
    if (!level) return;
    // An accept button is listed only when it is information only, while a quest button is listed
    // whatever that flag says. Without a controller at this moment the button joins neither list.
    if (InformationOnly && id == n::kQuestAccept) {
        level->info_list.emplace_back(&gameObject());
        eng::logInfo("added info object {}", gameObject().name());
    } else if (id == n::kQuest) {
        level->quest_list.emplace_back(&gameObject());
    }
}

bool ButtonEffect::callLevel(std::string_view op, const eng::Arg& arg) const {
    Level1* level = Level1::instance.get();
    if (!level) {
        eng::logOnce(eng::LogLevel::Warning,
                     fmt::format("ButtonEffect: no world level controller for '{}' of {}", op, gameObject().name()));
        return false;
    }
    // The name is looked up before the call, so an unknown one ends in a log line and false. True
    // means the operation was found and called, not that it achieved anything.
    const eng::OpInfo* info = level->typeInfo().op(op);
    if (!info) {
        eng::logOnce(eng::LogLevel::Info, fmt::format("ButtonEffect: '{}' is not built yet; {} does nothing", op, id));
        return false;
    }
    level->call(op, arg);
    return true;
}

bool ButtonEffect::instructionsShown() const {
    MainScript* main = runningMain();
    eng::GameObject* panel = main ? main->panelConsigna.get() : nullptr;
    // No running level or no panel counts as not shown, so world buttons still work in scenes
    // without instructions.
    return panel && panel->activeInHierarchy();
}

void ButtonEffect::squash() {
    auto& tweens = engine().tweens();
    // A pop still running from the last press would go on writing the scale and undo the squash,
    // so it is stopped first.
    tweens.killAll(gameObject());
    transform().setLocalScale(squashedScale());
}

// ---- HUD buttons ----

void ButtonEffect::onUiPress(const eng::PointerEvent&) {
    playSfx(n::kSfxDrag);
    if (DoNotAnimate) return;
    squash();
    engine().tweens().scale(transform(), originalScale, kHudPopSeconds);
}

void ButtonEffect::onUiRelease(const eng::PointerEvent&) {
    // Only the OK button waits for its fill; other HUD buttons pass straight through. A release
    // that comes too early is dropped, not remembered, so the button has to be pressed again.
    if (btn_consigna_ok && !canBeClicked_) return;
    runHudAction();
    if (btn_consigna_ok) closeInstructions();
}

void ButtonEffect::runHudAction() {
    if (id == n::kClickTrap) {
        callLevel(n::kOpCloseHud);
    } else if (id == n::kQuestHud) {
        callLevel(n::kOpToggleQuestHud);
    } else if (id == n::kFood) {
        // On horseback the food menu stays closed and the general says one of two lines instead.
        // If the controller cannot speak the line, it goes to the log.
        if (MoveToClickInput::riding) {
            const char* line = engine().random().range(0, 1) == 0 ? n::kOnHorse : n::kGetDownFirst;
            if (!callLevel(n::kOpCallOut, std::string(line))) eng::logInfo("{}", line);
            return;
        }
        callLevel(n::kOpToggleFood);
    } else if (id == n::kCall) {
        callLevel(n::kOpCallNpc);
    } else if (id == n::kCannon) {
        callLevel(n::kOpToggleCannon);
    } else if (id == n::kFire) {
        callLevel(n::kOpToggleFire);
    }
}

void ButtonEffect::closeInstructions() {
    eng::GameObject* ui = engine().findIncludingInactive(n::kGameUi);
    eng::GameObject* task = ui ? ui->find(n::kPanelTask) : nullptr;
    if (task) {
        // Set to full first so that the fade runs from 1 to 0 whatever alpha the panel had.
        setUiAlpha(*task, 1);
        tweenUiAlpha(engine().tweens(), *task, 0, kPanelFadeSeconds, eng::Ease::OutQuad);
    }
    // Waits as long as the fade lasts, since hiding the parents at once would cut it off. Both
    // levels are switched off, so both must be switched on again before the button can show. This
    // happens even when the panel was not found.
    engine().timers().schedule(*this, "closeInstructions", kPanelFadeSeconds, [this] {
        eng::GameObject* parent = gameObject().parent();
        eng::GameObject* grandparent = parent ? parent->parent() : nullptr;
        if (grandparent) grandparent->setActive(false);
        if (parent) parent->setActive(false);
    });
}

// ---- World buttons ----

void ButtonEffect::onPointerDown(const eng::PointerEvent&) {
    if (instructionsShown()) {
        eng::logInfo("panel is up!");
        return;
    }
    // Runs before the wrong choice test, so a button marked wrong still performs its press action.
    // `wrongChoice` starts out true, so a button gets the normal sound and pop only when its data
    // sets it to false.
    runWorldPressAction();
    if (wrongChoice) {
        showWrongChoice();
        return;
    }
    playPressSound();
    squash();
    // From a rest scale of 1 the button drops to 0.85, grows to 1.15 in a tenth of a second, and
    // springs back to 1 on release.
    if (!DoNotAnimate)
        engine().tweens().scale(transform(), originalScale + glm::vec3(kSquashShare * originalScale.x),
                                kWorldPopSeconds);
}

void ButtonEffect::onPointerUp(const eng::PointerEvent&) {
    if (instructionsShown()) return;
    if (!DoNotAnimate)
        engine().tweens().scale(transform(), originalScale, kWorldReleaseSeconds).ease(eng::Ease::OutElastic);
    // The named operation comes first and does not replace the action by `id`; a button with both
    // runs both. A wrong choice runs them too and only misses the closing sound.
    if (!FunctionToCall.empty()) {
        eng::logInfo("calling {}", FunctionToCall);
        callLevel(FunctionToCall);
    }
    runWorldReleaseAction();
    if (!wrongChoice) playSfx(n::kSfxDragStop, kDragStopVolume);
}

void ButtonEffect::onPointerEnter(const eng::PointerEvent&) {
    if (id != n::kMula && id != n::kAttack) return;
    if (Level1* level = Level1::instance.get()) level->above_button = true;
}

void ButtonEffect::onPointerExit(const eng::PointerEvent&) {
    if (id != n::kMula && id != n::kAttack) return;
    if (Level1* level = Level1::instance.get()) level->above_button = false;
}

void ButtonEffect::runWorldPressAction() {
    if (id == n::kQuestTree) {
        chopTree();
    } else if (id == n::kAttack) {
        eng::GameObject* soldier = owningSoldier();
        callLevel(n::kOpAttackNpc, soldier);
        // The button stays for a quarter of a second so its pop can be seen. `above_button` is
        // cleared along with the hiding, so the flag does not depend on an exit event from a
        // button that is no longer there.
        engine().timers().schedule(*this, "hideAttack", kAttackHideSeconds, [this] {
            gameObject().setActive(false);
            if (Level1* level = Level1::instance.get()) level->above_button = false;
        });
    } else if (id == n::kRide) {
        eng::logInfo("ride clicked");
        auto* mover = engine().findObjectOfType<MoveToClickInput>(true);
        if (mover)
            mover->ToggleRiding();
        else
            eng::logWarning("ButtonEffect: no MoveToClickInput in the scene to ride with");
    }
}

void ButtonEffect::runWorldReleaseAction() {
    if (id == n::kQuest || id == n::kQuestClose || id == n::kQuestAccept || id == n::kQuestFinish ||
        id == n::kQuestItem) {
        // The quest ids share one handler, which receives the whole button and not just its id.
        if (Level1* level = Level1::instance.get()) level->questButtonReleased(*this);
    } else if (id == n::kMula) {
        callLevel(n::kOpAddFood);
    }
}

void ButtonEffect::showWrongChoice() {
    auto* sprite = gameObject().getComponent<eng::SpriteRenderer>();
    // Still tinted from the last one: the shake does not start again.
    if (!sprite || sprite->color != eng::Color::white()) return;
    if (eng::SkeletonAnimation* character = GameData::getPetSkeleton()) {
        character->setAnimation(0, n::kAnimNope, true);
        // The refusal is started as a loop, so idle is queued behind it with a delay to bring it
        // to an end.
        character->addAnimation(0, n::kAnimIdle, true, kNopeSeconds);
    }
    playSfx(n::kSfxClickBad);
    auto& tweens = engine().tweens();
    sprite->color = eng::Color{1, 0, 0, 1};
    eng::tweenColor(tweens, *sprite, eng::Color::white(), kNopeSeconds);
    const float degrees = engine().random().range(0, 1) == 0 ? kNopeDegrees : -kNopeDegrees;
    tweens.punchRotation(transform(), {0, 0, degrees}, kNopeSeconds);
}

void ButtonEffect::playPressSound() {
    if (id == n::kAttack) return;
    // On level 2 the first press plays the OK sound and later ones the drag sound; on level 1
    // every press that gets here plays the drag sound. Attack buttons return above and stay
    // silent.
    if (currentLevel() == 1 || alreadyClicked) {
        playSfx(n::kSfxDrag);
    } else {
        playSfx(n::kSfxClickOk);
    }
    alreadyClicked = true;
}

void ButtonEffect::chopTree() {
    Level1* level = Level1::instance.get();
    eng::GameObject* general = level ? level->player.get() : nullptr;
    // A missing general is treated as too far. He is reached through `level`, so getting past this
    // test also means `level` is not null, which the lines below rely on. The distance includes z.
    if (!general || glm::distance(general->transform().position(), transform().position()) > kChopReach) {
        eng::logInfo("too far!");
        return;
    }
    if (eng::SkeletonAnimation* spine = level->player_spine.get()) {
        spine->setAnimation(n::kChopTrack, n::kAnimChop, false);
        // Without the empty animation behind it, the finished chop would hold its last pose on
        // this track.
        spine->addEmptyAnimation(n::kChopTrack, kChopMixSeconds, kChopEmptyDelaySeconds);
    }
    auto& random = engine().random();
    const std::string wood = n::kSfxWoodPrefix + std::to_string(random.range(1, kWoodSounds));
    // The pitch varies by 0.2 around 0.9, so strokes sound between 0.7 and 1.1.
    Singletons::gameManager().playSfx(wood, 1, kWoodPitch + random.range(-kWoodPitchSpread, kWoodPitchSpread),
                                      &transform());
    if (eng::GameObject* particles = engine().findIncludingInactive(n::kWoodParticle))
        if (auto* ps = particles->getComponent<eng::ParticleSystem>()) ps->play();
    --tree_life;
    // Life starts at 10 and the test is for below zero, so ten strokes bring it to 0 and the
    // eleventh fells the tree. This case must come before the felling: it restores 10 and returns,
    // so the tree stays visible and no quest item is counted.
    if (tree_life < 0 && !level->acceptsQuestItem()) {
        // Chopped down before its mission: it stands again for when the mission is on.
        eng::logWarning("ButtonEffect: the tree {} was chopped with no mission under way; it grows back",
                        gameObject().path());
        tree_life = kTreeLife;
        return;
    }
    if (tree_life < 0) {
        // The parent is hidden, not just this object, so whatever else hangs under it disappears
        // with the tree.
        if (eng::GameObject* parent = gameObject().parent()) parent->setActive(false);
        callLevel(n::kOpAddQuestItem);
    }
}

eng::GameObject* ButtonEffect::owningSoldier() const {
    // The search begins at the parent, so a soldier component on the button itself would not
    // count. `runWorldPressAction` passes the result on as it is, null included.
    for (eng::GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->getComponent(n::kSoldierType)) return o;
    return nullptr;
}

}  // namespace game
