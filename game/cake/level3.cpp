// The cake level's rounds. A round is: a colour is named, Rosalba fetches
// the bowl the child taps (BowlLogic), she spreads it on the cake, and the
// end of her layer animation starts the next round; the fifth round is the
// close-up and the decorating.
#include "game/cake/level3.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/render_tweens.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/text.h"
#include "game/cake/bowl_logic.h"
#include "game/cake/cake_names.h"
#include "game/cake/colour_name.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"

#include <algorithm>

namespace game {

namespace n = cake_names;

namespace {
constexpr const char* kDressTimer = "dress";
constexpr const char* kOpeningTimer = "opening";
constexpr const char* kNextColourTimer = "nextColour";

MainScript* level() { return GameData::getInstance().main.get(); }

void tweenAlpha(eng::GameObject& o, float alpha, float seconds) {
    for (auto* s : o.getComponentsInChildren<eng::SpriteRenderer>(true))
        eng::tweenAlpha(o.engine().tweens(), *s, alpha, seconds);
}
}  // namespace

ENG_REGISTER(Level3)
void Level3::bind(eng::Binder<Level3>& b) {
    b.field("pet_clone_skeleton", &Level3::pet_clone_skeleton)
        .field("hasColor", &Level3::hasColor)
        .field("relleno_id", &Level3::relleno_id)
        .field("saved_color", &Level3::saved_color)
        .field("target_color", &Level3::target_color)
        .field("colors", &Level3::colors)
        .field("nombresColores", &Level3::nombresColores)
        .field("doing_cake", &Level3::doing_cake)
        .field("arrow", &Level3::arrow)
        .field("toppings", &Level3::toppings)
        .field("finishButton", &Level3::finishButton)
        .field("decorateSpot", &Level3::decorateSpot)
        .op("setRandomTargetColor", &Level3::setRandomTargetColor)
        .op("showClone", &Level3::showClone)
        .op("zoomTorta", &Level3::zoomTorta);
}

void Level3::awake() { instance = this; }

void Level3::onDestroy() {
    if (auto* girl = listenedGirl_.get()) girl->removeListener(completeListener_);
    if (instance.get() == this) instance.reset();
}

void Level3::start() {
    if (!pet_clone_skeleton)
        if (eng::GameObject* clone = engine().find(n::kPetClone))
            pet_clone_skeleton = clone->getComponent<eng::SkeletonAnimation>();
    if (!pet_clone_skeleton) eng::logWarning("Level3: no '{}' skeleton; the cake shows no layers", n::kPetClone);
    if (!arrow) arrow = engine().find(n::kArrow);
    if (colors.size() != nombresColores.size())
        eng::logWarning("Level3: {} colours and {} colour names; only the first {} are used", colors.size(),
                        nombresColores.size(), paletteSize());
    // The decorating pieces wait for the decorating.
    if (auto* t = toppings.get()) t->setActive(false);
    if (auto* f = finishButton.get()) f->setActive(false);
    auto& timers = engine().timers();
    timers.schedule(*this, kDressTimer, kDressSeconds, [this] { dress(); });
    timers.schedule(*this, kOpeningTimer, kOpeningSeconds, [this] {
        openingDue_ = true;
        tryOpening();
    });
}

// The opening waits for the instruction panel: a child still reading it
// must not hear the first colour under it.
void Level3::update() {
    if (openingDue_ && !opened_) tryOpening();
}

int Level3::paletteSize() const { return int(std::min(colors.size(), nombresColores.size())); }

void Level3::registerBowl(eng::GameObject& bowl) { bowls.emplace_back(&bowl); }

// Drawn by chance, each bowl on its own, a round could offer three red bowls
// and one blue: no colour to tell apart. Once every colour is out, they
// repeat.
int Level3::drawCreamColour() {
    const int palette = paletteSize();
    if (palette == 0) return -1;
    colourTaken_.resize(std::size_t(palette), false);
    int free = int(std::count(colourTaken_.begin(), colourTaken_.end(), false));
    if (free == 0) {
        colourTaken_.assign(std::size_t(palette), false);
        free = palette;
    }
    int pick = engine().random().range(0, free - 1);
    for (int i = 0; i < palette; ++i) {
        if (colourTaken_[std::size_t(i)]) continue;
        if (pick-- == 0) {
            colourTaken_[std::size_t(i)] = true;
            return i;
        }
    }
    return -1;
}

void Level3::dress() {
    if (eng::GameObject* a = arrow.get()) {
        const glm::vec3 p = a->transform().localPosition();
        engine()
            .tweens()
            .moveLocalY(a->transform(), p.y + kArrowBobHeight, kArrowBobSeconds)
            .loops(eng::Tween::kForever, eng::LoopType::PingPong)
            .ease(eng::Ease::InOutQuad);
        tweenAlpha(*a, 0, kArrowHideSeconds);
    }
    if (eng::SkeletonAnimation* girl = GameData::getPetSkeleton()) {
        girl->setAttachment(n::kSlotGorro, n::kAttachmentGorro);
        girl->setAttachment(n::kSlotTorso, n::kAttachmentApron);
        girl->setAnimation(0, n::kAnimIdle, true);
        listenedGirl_ = girl;
        completeListener_ =
            girl->addCompleteListener([this](const eng::TrackEntry& e) { onGirlAnimationComplete(e.animationName); });
    } else {
        eng::logWarning("Level3: the level has no character; Rosalba does not move");
    }
    if (auto* clone = pet_clone_skeleton.get()) clone->setAnimation(1, n::kAnimHidePet, false);
    // The title is spoken while its panel shows; the panel says it to whoever can read.
    if (level() && GameData::PanelTaskUp()) MainScript::playSoundDelayed(n::kClipTitle, kTitleNarrationSeconds);
}

void Level3::tryOpening() {
    if (opened_) return;
    if (level() && GameData::PanelTaskUp()) return;
    open();
}

void Level3::open() {
    opened_ = true;
    setRandomTargetColor();
    if (auto* clone = pet_clone_skeleton.get()) clone->setAnimation(0, n::kAnimTableStart, false);
}

int Level3::RandomExcept(int lowerBound, int upperBound, int disallowed) {
    // One value, or none: nothing to draw from.
    if (upperBound - lowerBound < 2) return lowerBound;
    int r = engine().random().range(lowerBound, upperBound - 2);
    if (r >= disallowed) r += 1;
    return r;
}

BowlLogic* Level3::bowlAt(int index) const {
    if (index < 0 || index >= int(bowls.size())) return nullptr;
    eng::GameObject* bowl = bowls[std::size_t(index)].get();
    return bowl ? bowl->getComponent<BowlLogic>() : nullptr;
}

void Level3::setRandomTargetColor() {
    if (relleno_id >= kAllLayersDone) {
        zoomTorta();
        eng::logInfo("cant change color, game over?");
        return;
    }
    doing_cake = false;
    eng::logInfo("last was {}", last_selected_bowl);
    if (bowls.empty()) {
        eng::logWarning("Level3: no bowls to choose a colour from; the round is skipped");
        return;
    }
    // The previous bowl is never asked for twice in a row, and before the
    // first choice (-1) the first bowl is left out the same way; a single
    // bowl is always the one.
    const int a = bowls.size() == 1 ? 0 : RandomExcept(0, int(bowls.size()), last_selected_bowl);
    last_selected_bowl = a;
    eng::logInfo("final choice {}", a);
    BowlLogic* bowl = bowlAt(a);
    if (!bowl) {
        eng::logWarning("Level3: bowl {} is gone; the round is skipped", a);
        return;
    }
    popName(*bowl);
    MainScript::playSoundDelayed(n::kClipChooseCream, kChooseNarrationSeconds);
    MainScript::playSoundDelayed(n::kNarrationFolder + ColourName::clip(bowl->cream_color_name),
                                 kColourNarrationSeconds);
    target_color = bowl->cream_color;
}

void Level3::popName(BowlLogic& bowl) {
    eng::GameObject* label = engine().findIncludingInactive(n::kColorText);
    auto* text = label ? label->getComponent<eng::ui::Text>() : nullptr;
    if (!text) {
        eng::logWarning("Level3: no '{}' label; the colour is only spoken", n::kColorText);
        return;
    }
    text->color = bowl.cream_color;
    text->text = bowl.cream_color_name;
    eng::GameObject* holder = label->parent();
    if (!holder) return;
    holder->setActive(true);
    holder->transform().setLocalScale(glm::vec3(0));
    engine().tweens().scale(holder->transform(), glm::vec3(1), kNamePopSeconds).ease(eng::Ease::OutBack);
}

void Level3::showClone() {
    if (relleno_id >= kAllLayersDone) {
        // Every layer is on the cake; nothing more to fill or count.
        eng::logInfo("cant show clone, game over?");
        return;
    }
    const std::string layer = cake_names::layerAnimation(relleno_id);
    auto* clone = pet_clone_skeleton.get();
    if (clone) clone->setAnimation(0, layer, false);
    eng::SkeletonAnimation* girl = GameData::getPetSkeleton();
    if (girl) {
        awaitedLayer_ = layer;
        girl->setAnimation(0, layer, false);
    } else {
        // Nobody to wait for: the next round comes as her animation would.
        engine().timers().schedule(*this, kNextColourTimer, kNextColourSeconds, [this] { setRandomTargetColor(); });
    }
    hasColor = false;
    if (clone) clone->setSlotColour(cake_names::layerSlot(relleno_id), saved_color);
    relleno_id += 1;
}

// Only the end of the layer she is spreading moves on, and only once: her
// looping idle and the other animations end too, again and again.
void Level3::onGirlAnimationComplete(const std::string& animation) {
    if (awaitedLayer_.empty() || animation != awaitedLayer_) return;
    awaitedLayer_.clear();
    eng::logInfo("An animation ended!");
    if (auto* girl = GameData::getPetSkeleton()) girl->setAnimation(0, n::kAnimIdle, true);
    engine().timers().schedule(*this, kNextColourTimer, kNextColourSeconds, [this] { setRandomTargetColor(); });
}

void Level3::zoomTorta() {
    eng::Camera* camera = eng::Camera::main(engine());
    if (!camera) {
        eng::logWarning("Level3: no main camera to close in on the cake");
        return;
    }
    auto& tweens = engine().tweens();
    eng::tweenOrthographicSize(tweens, *camera, kZoomSize, kZoomSeconds).ease(eng::Ease::InOutQuad);
    eng::GameObject* torta = engine().find(n::kTortaClick);
    if (!torta) {
        eng::logWarning("Level3: no '{}' to close in on", n::kTortaClick);
        return;
    }
    eng::logInfo("zoom on {}", torta->name());
    stepAside();
    // The camera keeps its depth: at the cake's own depth the rays that pick
    // the toppings would start inside their colliders and miss them.
    const glm::vec3 cake = torta->transform().position();
    const float depth = camera->transform().position().z;
    tweens.move(camera->transform(), {cake.x, cake.y, depth}, kZoomSeconds)
        .ease(eng::Ease::InOutQuad)
        .onComplete([h = eng::Handle<Level3>(this)] {
            if (auto* self = h.get()) self->finishZoom();
        });
}

void Level3::stepAside() {
    eng::GameObject* spot = decorateSpot.get();
    eng::SkeletonAnimation* girl = GameData::getPetSkeleton();
    if (!spot || !girl || !BowlLogic::slideGirl(*girl, spot->transform().position(), kStepAsideSeconds)) return;
    girl->setAnimation(1, n::kAnimWalk, true);
    girl->addEmptyAnimation(1, BowlLogic::kWalkFadeSeconds, kStepAsideSeconds);
}

void Level3::finishZoom() {
    if (auto* main = level()) main->PopUpBrainPanel(n::kBrainTitle, n::kSkillCreativity);
    eng::logInfo("finished");
    MainScript::playSoundDelayed(n::kClipDecorate, kDecorateNarrationSeconds);
    if (auto* t = toppings.get()) t->setActive(true);
    if (auto* f = finishButton.get()) f->setActive(true);
}

}  // namespace game
