// The level controller: level start, the ends of a level, pop-ups, panel
// buttons and fades.
#include "game/flow/main_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/localization.h"
#include "engine/services/scene_transition.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/store/settings_store.h"
#include "engine/timing/routine.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/confetti.h"
#include "game/flow/flow_names.h"
#include "game/flow/flow_ui.h"
#include "game/flow/mask_fade.h"
#include "game/flow/panel_buy_coin.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/shared_names.h"

#include <array>
#include <cctype>
#include <vector>

namespace game {

namespace names = flow_names;

namespace {

// Runs one level from its opening to its end. On start the scene's name decides the level number,
// the shared GameData is reset, and the instruction panel opens with its text and voice. A win or
// a fail locks the game, then a routine waits before it brings in the end panel; a win also pops
// the stars and stores the progress. Buttons are told apart by their object names. Scenes that
// fadeIn could not open are remembered, so that nextScene avoids them.
constexpr std::size_t kMaxLevelDigits = 4;
constexpr const char* kFailPraise = "¡EXCELENTE!";
constexpr const char* kConsignaTimer = "consigna";
constexpr const char* kSubtitleTimer = "subtitle";

struct StoryTitle {
    int level;
    const char* text;
    const char* narration;
};
// The story levels announce themselves; the others show (and speak) their
// locale instruction, or keep the scene's text when they have none.
constexpr std::array<StoryTitle, 3> kStoryTitles{{
    {1, "¡Ayudemos a Rosalba a hacer las preparaciones!", "va/lumo/title_1"},
    {2, "¡Ayudemos a Zorvet a cruzar los Andes!", "va/lumo/title_2"},
    {3, "¡Ayudemos a Zorvet a ganar la batalla!", "va/lumo/title_3"},
}};

eng::SceneTransition& transition(eng::Engine& e) { return eng::SceneTransition::of(e); }

}  // namespace

ENG_REGISTER(MainScript)

void MainScript::bind(eng::Binder<MainScript>& b) {
    b.field("txtCoin", &MainScript::txtCoin)
        .field("brain_thing", &MainScript::brain_thing)
        .field("skeletonAnimation", &MainScript::skeletonAnimation)
        .field("brain_original_pos", &MainScript::brain_original_pos)
        .field("brain_offset", &MainScript::brain_offset)
        .field("panelBuyCoin", &MainScript::panelBuyCoin)
        .field("panelWin", &MainScript::panelWin)
        .field("panelFail", &MainScript::panelFail)
        .field("mask", &MainScript::mask)
        .op("gameWin", &MainScript::gameWin)
        .op("gameFailed", &MainScript::gameFailed)
        .op("OnClick", &MainScript::OnClick)
        .op("buttonHandler", &MainScript::buttonHandler)
        .op("closeConsigna", &MainScript::closeConsigna)
        .op("nextLevel", &MainScript::nextLevel)
        .op("fadeIn", &MainScript::fadeIn)
        .op("loadMainScene", &MainScript::loadMainScene)
        .op("loadLevelScene", &MainScript::loadLevelScene)
        .op("addSubtitle", &MainScript::addSubtitle)
        .op("SetCharacterState", &MainScript::SetCharacterState)
        .op("refreshView", &MainScript::refreshView)
        .op("OnShowCompleted", &MainScript::OnShowCompleted);
}

// start passes on whatever gameUI returned, which may be null, so findChild has to accept a null
// `from`.
eng::GameObject* MainScript::getChildGameObject(eng::GameObject* from, std::string_view name) {
    return flow::findChild(from, name);
}

// The tutorial counts as level 0, while no value at all means a scene that is not a level.
// "level12" gives 12; the bare prefix, or letters after it, gives no value.
std::optional<int> MainScript::levelNumberOf(std::string_view scene) {
    if (scene == shared_names::kTutorial) return 0;
    if (!scene.starts_with(shared_names::kLevelPrefix)) return std::nullopt;
    std::string_view digits = scene.substr(shared_names::kLevelPrefix.size());  // "level12" -> "12"
    // At most four digits, so stoi below gets 9999 at the largest and cannot go out of range.
    if (digits.empty() || digits.size() > kMaxLevelDigits) return std::nullopt;
    // The cast matters: isdigit is undefined for a negative char, which a byte of an accented
    // letter can be.
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(std::string(digits));
}

// ---- Level start -------------------------------------------------------

void MainScript::start() {
    registerLevel();
    fadeInFromBlack();
    // clevel_ is 0 for the tutorial and also for a scene without a number, so hasLevelNumber tells
    // them apart; only the tutorial gets false here.
    mobile = clevel_ != 0 || !hasLevelNumber();
    eng::GameObject* ui = gameUI();
    panelConsigna = getChildGameObject(ui, names::kPanelTask);
    subtitleBase = getChildGameObject(ui, names::kSubsBase);
    const bool tutorial = hasLevelNumber() && clevel_ == 0;
    if (tutorial) return;
    if (!panelConsigna) {
        eng::logInfo("level: no instruction panel '{}' under '{}'; the level starts without it", names::kPanelTask,
                     names::kGameUI);
        return;
    }
    showInstructions();
}

void MainScript::registerLevel() {
    auto& gd = GameData::getInstance();
    GameManager::getInstance();  // the first level of a launch loads the progress
    gd.main = this;
    gd.resetData();
    // The restart button reloads a paused level without touching timeScale, so the level has to
    // set time going again itself.
    engine().time().timeScale = 1;
    const std::string& scene = engine().scenes().activeSceneName();
    levelNumber_ = levelNumberOf(scene);
    clevel_ = levelNumber_.value_or(0);
    gd.cLevel = clevel_;
    if (!levelNumber_) eng::logInfo("level: '{}' has no level number; its win stores no progress", scene);
    if (auto* label = txtCoin.get()) label->text = std::to_string(gd.coin);
}

void MainScript::fadeInFromBlack() {
    eng::ui::Image* m = mask.get();
    if (!m) {
        eng::logInfo("level: no mask, the level starts without its fade-in");
        return;
    }
    MaskFade::in(engine(), m, kFadeSeconds);
}

// start calls this only once it has found panelConsigna, so the pointer is used unchecked. The
// panel shows at once; its container fades and grows in after a delay.
void MainScript::showInstructions() {
    eng::GameObject* task = panelConsigna.get();
    task->setActive(true);
    if (eng::GameObject* container = getChildGameObject(gameUI(), names::kContainerConsigna)) {
        // Hidden now, or the container would be seen during the delay before its entrance.
        flow::groupOf(*container).alpha = 0;
        eng::Handle<eng::GameObject> hc(container);
        // Filed under kConsignaTimer so that closeConsigna can cancel it; the handle covers a
        // container that is gone by the time it fires.
        engine().timers().schedule(*this, kConsignaTimer, kInstructionsDelaySeconds, [hc] {
            eng::GameObject* c = hc.get();
            if (!c) return;
            flow::fadeGroup(*c, 1, kInstructionsFadeSeconds);
            c->engine()
                .tweens()
                .scale(c->transform(), glm::vec3(1), kInstructionsGrowSeconds)
                .from(glm::vec3(0))
                .ease(eng::Ease::OutBack);
        });
    }
    showTitle(task);
}

// The fixed story titles come first, then the locale table: level 2 takes the second row and never
// looks at the locale. A scene without a number keeps its own text and stays silent.
void MainScript::showTitle(eng::GameObject* task) {
    if (!hasLevelNumber()) return;
    for (const StoryTitle& t : kStoryTitles) {
        if (t.level != clevel_) continue;
        flow::setLabel(task, names::kDescripcion, t.text);
        playSoundDelayed(t.narration, kTitleNarrationDelaySeconds);
        return;
    }
    // The puzzles' instructions live in the locale table, where the build
    // also speaks them from; a level without one keeps its scene's text.
    const std::string key = names::text::levelInstruction(clevel_);
    if (!engine().locale().has(key)) return;
    flow::setLabelKey(task, names::kDescripcion, key);
    playSoundDelayed(names::narrationOf(key), kTitleNarrationDelaySeconds);
}

// A second call finds the handle empty and only plays the pop sound again.
void MainScript::closeConsigna() {
    flow::playPop();
    eng::GameObject* task = panelConsigna.get();
    if (!task) return;
    // Closed for the level at once (timed puzzles start their clock now, and
    // the panel takes no more touches), while the child sees it fade away.
    panelConsigna.reset();
    flow::groupOf(*task).blocksRaycasts = false;
    // If the panel is closed before the delay is over, the container's entrance would otherwise
    // start during the fade-out.
    engine().timers().cancel(*this, kConsignaTimer);
    eng::Handle<eng::GameObject> hold(task);
    // Ignores timeScale, so the panel still goes away while the game is paused.
    flow::fadeGroup(*task, 0, kInstructionsFadeOutSeconds).ignoreTimeScale().onComplete([hold] {
        if (auto* t = hold.get()) t->setActive(false);
    });
}

// ---- The ends of a level -----------------------------------------------

void MainScript::gameWin(bool) {
    auto& gd = GameData::getInstance();
    // A win that comes after a fail is dropped: gameFailed sets isFail at once, before its panel
    // appears.
    if (gd.isFail) return;
    gd.lockGame(true, false);
    GameManager::getInstance().playSfx(shared_names::kSfxWin);
    eng::logInfo("game won!");
    startRoutine(winSequence());
}

eng::Routine MainScript::winSequence() {
    co_await eng::waitSeconds(kEndPanelDelaySeconds);
    auto& gd = GameData::getInstance();
    eng::GameObject* win = panelWin.get();
    if (eng::GameObject* part = getChildGameObject(win, names::kPanel)) {
        // The last level (and a scene without a number) has no next level to offer.
        const bool hasNext = hasLevelNumber() && gd.cLevel < GameData::totalLevel;
        // Switches off one of the two buttons: the title button when there is a next level, the
        // next button when there is none. With 21 levels, a win at cLevel 21 hides the next
        // button.
        flow::setChildActive(part, hasNext ? names::kBtnTitle : names::kBtnNext, false);
    }
    gd.isWin = true;
    if (win)
        showEndPanel(*win);
    else
        eng::logWarning("level: no win panel to show");
    // A routine of its own, so storeWin does not wait for the stars: the progress is stored while
    // they are still popping, and also when there is no win panel.
    startRoutine(popStars());
    storeWin();
}

eng::Routine MainScript::popStars() {
    // Every won level earns its three stars; they pop in one after another,
    // each with its note a little higher, and the confetti follows the last.
    std::vector<eng::Handle<eng::ui::Image>> stars;
    // The stars are switched off before the first wait, so none shows early. One that is not in
    // the scene is left out of the list, and the others close up in time and pitch.
    for (int i = 1; i <= kWinStars; ++i) {
        eng::GameObject* star = engine().findIncludingInactive(names::kStarPrefix + std::to_string(i));
        if (auto* img = star ? star->getComponent<eng::ui::Image>() : nullptr) {
            img->setEnabled(false);
            stars.emplace_back(img);
        }
    }
    co_await eng::waitUnscaledSeconds(kStarFirstSeconds);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (i > 0) co_await eng::waitUnscaledSeconds(kStarGapSeconds);
        eng::ui::Image* img = stars[i].get();
        if (!img) continue;
        img->setEnabled(true);
        engine()
            .tweens()
            .scale(img->gameObject().transform(), glm::vec3(1), kStarPopSeconds)
            .from(glm::vec3(0))
            .ease(eng::Ease::OutBack)
            .ignoreTimeScale();
        GameManager::getInstance().playSfx(shared_names::kSfxStar, 1, 1 + kStarPitchStep * float(i));
    }
    if (eng::GameObject* part = getChildGameObject(panelWin.get(), names::kPanel))
        Confetti::burst(engine(), *part, 0, kConfettiFromY);
}

void MainScript::storeWin() {
    // The tutorial passes this check, having number 0; only a scene without a number stores
    // nothing.
    if (!hasLevelNumber()) return;
    auto& gd = GameData::getInstance();
    gd.storeWin(engine().store(), gd.cLevel, kLevelScore, kWinStars);
}

void MainScript::gameFailed() {
    auto& gd = GameData::getInstance();
    if (gd.isWin || gd.isFail) return;
    gd.lockGame(true, false);
    GameManager::getInstance().playSfx(shared_names::kSfxLose);
    // Set before the routine starts, so a second call during the delay returns at the top and does
    // not bring up the panel twice.
    gd.isFail = true;
    startRoutine(failSequence());
}

eng::Routine MainScript::failSequence() {
    co_await eng::waitSeconds(kEndPanelDelaySeconds);
    eng::GameObject* fail = panelFail.get();
    if (!fail) {
        eng::logWarning("level: no fail panel to show");
        co_return;
    }
    showEndPanel(*fail);
    eng::GameObject* part = getChildGameObject(fail, names::kPanel);
    if (!part) co_return;
    flow::setLabel(part, names::kFailTitle, kFailPraise);  // a try is praised too
    flow::setLabelKey(part, names::kBtnTitle, names::text::kBtnTitle);
    flow::setLabelKey(part, names::kBtnRetry, names::text::kBtnRetry);
}

// The panel is switched on before its inner part slides; without that part it still shows, but
// nothing moves.
void MainScript::showEndPanel(eng::GameObject& endPanel) {
    endPanel.setActive(true);
    eng::GameObject* part = getChildGameObject(&endPanel, names::kPanel);
    if (!part) {
        eng::logWarning("level: '{}' has no '{}' to slide in", endPanel.path(), names::kPanel);
        return;
    }
    flow::slideY(*part, flow::kShownY, flow::kSlideSeconds, gameObject(), names::kOnShowCompleted);
}

// ---- Buttons -----------------------------------------------------------

void MainScript::OnClick(eng::GameObject* pressed) {
    const std::string name = flow::nameOf(pressed);
    if (name == names::kBtnBuyCoin) {
        eng::GameObject* shop = panelBuyCoin.get();
        auto* buy = shop ? shop->getComponent<PanelBuyCoin>() : nullptr;
        if (!buy) {
            eng::logWarning("level: no coin shop to open");
            return;
        }
        shop->setActive(true);
        buy->showMe();
    } else if (name == names::kBtnLevel) {
        fadeIn(shared_names::kLevelMenu);
    } else if (name == names::kBtnTitle) {
        fadeIn(shared_names::kMainMenu);
    } else if (name == names::kBtnRetry) {
        fadeIn(engine().scenes().activeSceneName());
    } else if (name == names::kBtnNext) {
        fadeIn(nextScene());
    }
}

void MainScript::buttonHandler(eng::GameObject* pressed) {
    const std::string name = flow::nameOf(pressed);
    auto& gd = GameData::getInstance();
    if (name == names::kBtnPause) {
        // Stays 0 until the close button, a finished fadeIn or the start of a level sets it back
        // to 1.
        engine().time().timeScale = 0;
        setPauseShown(true);
    } else if (name == names::kBtnPauseClose) {
        engine().time().timeScale = 1;
        setPauseShown(false);
    } else if (name == names::kBtnMain || name == names::kBtnLevel || name == names::kBtnTitle) {
        flow::playPop();  // their navigation is OnClick's
    } else if (name == names::kBtnRestart || name == names::kBtnRetry || name == names::kBtnRewind) {
        transition(engine()).load(engine().scenes().activeSceneName());
        flow::playPop();
    } else if (name == names::kBtnContinue) {
        // From level 5 this opens level 6; on the last level the number stays, and the same level
        // loads again.
        if (gd.cLevel < GameData::totalLevel) ++gd.cLevel;
        transition(engine()).load(shared_names::levelScene(gd.cLevel));
        flow::playPop();
    }
}

void MainScript::setPauseShown(bool shown) {
    // A pause with nothing on screen would look like a frozen game.
    if (eng::GameObject* pause = getChildGameObject(gameUI(), names::kPanelPause)) pause->setActive(shown);
}

// From the tutorial, number 0, this leads to level 1, and from level 5 to level 6. The last level,
// and a scene without a number, lead to the level menu.
std::string MainScript::nextScene() const {
    if (!hasLevelNumber() || clevel_ >= GameData::totalLevel) return shared_names::kLevelMenu;
    std::string next = shared_names::levelScene(clevel_ + 1);
    // A next level that is not there (or did not open) would be a dead end:
    // the menu is where the child goes on.
    if (refused_.contains(next) || !engine().scenes().findScene(next)) return shared_names::kLevelMenu;
    return next;
}

void MainScript::nextLevel() { fadeIn(nextScene()); }

// Covers the screen with the mask, then loads `scene`. The load callback does not use this object,
// so it works without it. The refused callback does, through a handle: it notes the scene in
// refused_, and the next call of nextScene answers with the level menu instead.
void MainScript::fadeIn(const std::string& scene) {
    eng::ui::Image* m = mask.get();
    if (!m) eng::logInfo("level: no mask, loading '{}' without the fade", scene);
    eng::Engine& e = engine();
    eng::Handle<MainScript> self(this);
    auto leave = [&e, scene] {
        // Leaving a paused level must not leave the next scene paused.
        e.time().timeScale = 1;
        transition(e).load(scene);
    };
    auto refused = [self, scene] {
        if (MainScript* s = self.get()) s->refused_.insert(scene);
    };
    if (!MaskFade::out(e, m, kFadeSeconds, scene, leave, refused))
        eng::logInfo("level: fade to '{}' ignored, a fade is under way", scene);
}

// Both go straight to the transition, without the mask, and leave timeScale as it is.
void MainScript::loadMainScene() { transition(engine()).load(shared_names::kMainMenu); }
void MainScript::loadLevelScene() { transition(engine()).load(shared_names::kLevelMenu); }

// ---- Pop-ups -----------------------------------------------------------

namespace {
// An empty string leaves the label's present text. The small label is looked for below the large
// one, not directly below the popup.
void setPopupTexts(eng::GameObject& popup, const std::string& big, const std::string& small) {
    eng::GameObject* text = flow::findChild(&popup, names::kText);
    if (!big.empty()) flow::setLabel(&popup, names::kText, big);
    if (!small.empty()) flow::setLabel(text, names::kTextSmall, small);
}
}  // namespace

void MainScript::PopUpBrainPanel(const std::string& BigText, const std::string& SmallText) {
    eng::GameObject* brain = brain_thing.get();
    if (!brain) {
        eng::logWarning("level: no brain panel to pop up");
        return;
    }
    GameManager::getInstance().playSfx(shared_names::kSfxBrain);
    brain->setActive(true);
    // A popup still on screen has its delayed leave waiting, which would carry the new message off
    // too early. The kill must come before the new tweens, or it would end them too.
    flow::killTweens(*brain);
    auto& tweens = engine().tweens();
    flow::fadeGroup(*brain, 1, kPopupFadeSeconds);
    tweens.moveLocalX(brain->transform(), brain_original_pos, kPopupFadeSeconds).ease(eng::Ease::OutQuad);
    // Both moves are set up now, so kBrainShowSeconds counts from the call and includes the
    // fade-in. With brain_original_pos 100 and brain_offset 300 the panel leaves towards -200.
    tweens.moveLocalX(brain->transform(), brain_original_pos - brain_offset, kPopupLeaveSeconds)
        .ease(eng::Ease::InOutQuad)
        .delay(kBrainShowSeconds);
    flow::fadeGroup(*brain, 0, kPopupLeaveSeconds).delay(kBrainShowSeconds);
    setPopupTexts(*brain, BigText, SmallText);
}

void MainScript::PopUpQuest(const std::string& BigText, const std::string& SmallText, bool isCompleted) {
    eng::GameObject* quest = engine().findIncludingInactive(names::kPopupQuest);
    if (!quest) {
        eng::logWarning("level: no '{}' to pop up", names::kPopupQuest);
        return;
    }
    GameManager::getInstance().playSfx(shared_names::kSfxBrain);
    quest->setActive(true);
    flow::killTweens(*quest);
    auto& tweens = engine().tweens();
    flow::fadeGroup(*quest, 1, kPopupFadeSeconds);
    if (auto* rt = quest->getComponent<eng::ui::RectTransform>()) {
        auto set = [rt](glm::vec2 p) { rt->anchoredPosition = p; };
        // Starts from kQuestHiddenY each time, so a quest that replaces one on screen slides in
        // anew.
        tweens.value<glm::vec2>(*rt, {0, kQuestHiddenY}, {0, kQuestShownY}, kPopupFadeSeconds, set)
            .ease(eng::Ease::OutQuad);
        tweens
            .to<glm::vec2>(
                *rt, [rt] { return rt->anchoredPosition; }, set, glm::vec2{0, kQuestHiddenY}, kPopupLeaveSeconds)
            .ease(eng::Ease::InOutQuad)
            .delay(kQuestShowSeconds);
    }
    flow::fadeGroup(*quest, 0, kPopupLeaveSeconds).delay(kQuestShowSeconds);
    setPopupTexts(*quest, BigText, SmallText);
    // Exactly one of the two marks is switched on: kSprComplete for a completed quest, kSprTick
    // otherwise.
    flow::setChildActive(quest, names::kSprTick, !isCompleted);
    flow::setChildActive(quest, names::kSprComplete, isCompleted);
}

void MainScript::addSubtitle(const std::string& sub) {
    // The text is copied into the callback, because the caller's string may be gone when the delay
    // is over.
    engine().timers().schedule(*this, kSubtitleTimer, kSubtitleDelaySeconds, [this, sub] { showSubtitle(sub); });
}

void MainScript::showSubtitle(const std::string& sub) {
    eng::GameObject* bar = subtitleBase.get();
    if (!bar) {
        eng::logWarning("level: no subtitle bar for '{}'", sub);
        return;
    }
    bar->setActive(true);
    flow::killTweens(*bar);
    flow::groupOf(*bar).alpha = 0;
    flow::fadeGroup(*bar, 1, kSubtitleFadeInSeconds).ease(eng::Ease::OutQuad);
    // The label is the bar's first child, looked up by that child's own name, so no fixed name is
    // needed.
    if (bar->childCount() > 0) flow::setLabel(bar->child(0), bar->child(0)->name(), sub);
    // The delay counts from now, so the fade-in takes up part of kSubtitleShowSeconds.
    flow::fadeGroup(*bar, 0, kSubtitleFadeOutSeconds).delay(kSubtitleShowSeconds);
}

void MainScript::playSoundDelayed(const std::string& audio_file, float delay) {
    eng::Engine* e = game::engine();
    if (!e) {
        eng::logWarning("playSoundDelayed '{}': no engine is running", audio_file);
        return;
    }
    GameManager& owner = GameManager::getInstance();
    // Owned by the GameManager rather than this component, so the sound is not tied to the
    // component's life. The unique key lets several delayed sounds wait side by side.
    e->timers().schedule(owner, e->timers().uniqueKey(), delay,
                         [audio_file] { GameManager::getInstance().playSfx(audio_file); });
}

// Searches on each call and keeps nothing; inactive objects count too. The result is null, after a
// warning, when the scene has none.
eng::GameObject* MainScript::gameUI() const {
    eng::GameObject* ui = engine().findIncludingInactive(names::kGameUI);
    if (!ui) eng::logWarning("level: no '{}' in the scene", names::kGameUI);
    return ui;
}

}  // namespace game
