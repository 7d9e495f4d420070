// Building the level menu, its page changes, the drag, and the level choice.
#include "game/flow/level_menu.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/scene_transition.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/extra_activities.h"
#include "game/flow/mask_fade.h"
#include "game/flow/menu_names.h"
#include "game/flow/panel_main.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/shared_names.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace {

// Builds the level menu when the scene starts, then turns pages by sliding one holder object
// sideways. Arrows, dots and the end of a drag all choose a value for page_ and hand over to
// showPage, which slides the holder until that page is in view. A drag instead shifts the groups
// inside the holder, and settling turns that shift into a holder position. The build order
// matters: page width and count first, then groups, then buttons. Choosing a level stores it in
// GameData and leaves behind the mask's fade.
constexpr int kDefaultPerPage = 3;

eng::ui::RectTransform* rectOf(eng::GameObject* o) { return o ? o->getComponent<eng::ui::RectTransform>() : nullptr; }

// A screen element's x within its parent: its anchored position (groups and
// buttons are anchored on their parent's centre line).
float localX(eng::GameObject& o) {
    if (auto* rt = rectOf(&o)) return rt->anchoredPosition.x;
    return o.transform().localPosition().x;
}

void shiftX(eng::GameObject& o, float dx) {
    if (auto* rt = rectOf(&o))
        rt->anchoredPosition.x += dx;
    else
        o.transform().setLocalPosition(o.transform().localPosition() + glm::vec3(dx, 0, 0));
}

// The whole number at the end of a name after `prefix` ("dot_3" -> 3); -1 when there is none.
int numberAfter(const std::string& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return -1;
    int n = -1;
    const char* first = text.data() + prefix.size();
    const char* last = text.data() + text.size();
    auto [end, err] = std::from_chars(first, last, n);
    // The number must run to the end of the name: "dot_3x" stops early and "dot_" holds no digits,
    // so both give -1.
    return err == std::errc() && end == last ? n : -1;
}

}  // namespace

ENG_REGISTER(LevelMenu)
void LevelMenu::bind(eng::Binder<LevelMenu>& b) {
    // buildDots and setUpButton write "clickDot" and "clickLevel" into onClick as plain strings,
    // so those two op names must stay equal to theirs.
    b.field("levelButton", &LevelMenu::levelButton)
        .field("levelButtonTemplate", &LevelMenu::levelButtonTemplate)
        .field("dot", &LevelMenu::dot)
        .field("dotTemplate", &LevelMenu::dotTemplate)
        .field("extraActivities", &LevelMenu::extraActivities)
        .field("mask", &LevelMenu::mask)
        .field("perpage", &LevelMenu::perpage)
        .field("buttonSpacing", &LevelMenu::buttonSpacing)
        .field("dotSpacing", &LevelMenu::dotSpacing)
        .field("sideMargin", &LevelMenu::sideMargin)
        .op("GoRight", &LevelMenu::GoRight)
        .op("GoLeft", &LevelMenu::GoLeft)
        .op("clickDot", &LevelMenu::clickDot)
        .op("clickLevel", &LevelMenu::clickLevel)
        .op("continueLevel", &LevelMenu::continueLevel)
        .op("LoadTutorial", &LevelMenu::LoadTutorial)
        .op("backMain", &LevelMenu::backMain)
        .op("loadMainScene", &LevelMenu::loadMainScene)
        .op("loadGameScene", &LevelMenu::loadGameScene)
        .op("move", &LevelMenu::move)
        .op("swipePage", &LevelMenu::swipePage)
        .op("OnClick", &LevelMenu::OnClick);
}

void LevelMenu::awake() {
    if (auto* hidden = engine().find(menu::kHiddenLevelButton)) hidden->setActive(false);
}

void LevelMenu::start() {
    engine().time().targetFrameRate = kTargetFrameRate;
    GameManager::getInstance().init();
    auto& gd = GameData::getInstance();
    gd.resetData();
    PanelMain::applyQuality(engine(), gd.low_quality);
    buildView();
    // Read only after buildView, which adds groups to the holder. showPage uses page_ as an index
    // here, so the order of the holder's children is the order of the pages.
    groups_.clear();
    if (auto* holder = mainContainer_.get())
        for (std::size_t i = 0; i < holder->childCount(); ++i) groups_.emplace_back(holder->child(i));
    eng::logInfo("low quality is {}", gd.low_quality);
}

void LevelMenu::buildView() {
    // Zero would divide by zero in the page count, and zero or less would keep the loop in
    // buildGroups from reaching its limit.
    if (perpage <= 0) {
        eng::logWarning("level menu: perpage {} makes no pages; using {}", perpage, kDefaultPerPage);
        perpage = kDefaultPerPage;
    }
    float width = eng::ui::Canvas::kReferenceResolution.x;
    auto* bg = PanelMain::findBelow(&gameObject(), menu::kBackground);
    if (auto* rt = rectOf(bg); rt && rt->frame())
        width = rt->frame()->rect.size().x;
    else
        eng::logWarning("level menu: no \"bg\" to measure; pages are {} wide", width);
    pageWidth_ = width;
    // The highest page index, not the number of pages: 21 levels at 3 a page give 7, so pages 0 to
    // 7 and eight dots; 20 levels give 6.
    pages_ = GameData::totalLevel / perpage;
    buildDots();
    colorDots();
    showArrows();
    MaskFade::in(engine(), mask.get(), kFadeSeconds);
    mainContainer_ = engine().find(menu::kMainContainer);
    // Sets cardSpacing_ and cardScale_, so it has to run before buildButtons.
    fitCards(width);
    buildGroups(width);
    buildButtons();
    placeExtraActivities(width);
}

void LevelMenu::buildDots() {
    eng::GameObject* model = dot.get();
    if (!model || !dotTemplate) {
        eng::logWarning("level menu: no page dot to copy; the page row stays empty");
        return;
    }
    eng::GameObject* row = model->parent();
    // Centres the row: with pages_ 7 and dotSpacing 100 the dots run from -350 to 350.
    const float first = -0.5f * float(pages_) * dotSpacing;
    for (int i = 0; i <= pages_; ++i) {
        eng::GameObject* d = engine().scenes().instantiate(dotTemplate, row);
        if (!d) return;
        d->setActive(true);
        // clickDot reads the page number back out of this name.
        d->setName(menu::kDotPrefix + std::to_string(i));
        if (auto* rt = rectOf(d)) rt->anchoredPosition = {first + float(i) * dotSpacing, 0};
        // The dot's press lands on its hit area, a child, or on the dot itself.
        for (auto* button : d->getComponentsInChildren<eng::ui::Button>(true)) {
            button->target = &gameObject();
            button->onClick = "clickDot";
        }
        pageDots_.emplace_back(d);
    }
}

void LevelMenu::colorDots() {
    for (std::size_t i = 0; i < pageDots_.size(); ++i) {
        auto* d = pageDots_[i].get();
        auto* image = d ? d->getComponent<eng::ui::Image>() : nullptr;
        if (!image) continue;
        image->color = eng::Color{1, 1, 1, int(i) == page_ ? 1.0f : kDotAlphaOff};
    }
}

void LevelMenu::buildGroups(float width) {
    gContainer_.clear();
    eng::GameObject* model = levelButton.get();
    eng::GameObject* first = model ? model->parent() : nullptr;
    if (!first) {
        eng::logWarning("level menu: no level button in a group; no levels to show");
        return;
    }
    gContainer_.emplace_back(first);
    eng::GameObject* holder = first->parent();
    auto* firstRect = rectOf(first);
    // The scene's own group serves as page 0, so counting starts at 1. At 3 a page, 21 levels add
    // k = 1 to 6, and so do 20, with the last group part full.
    for (int k = 1; k * perpage < GameData::totalLevel; ++k) {
        eng::GameObject* g = engine().createObject(first->name() + " " + std::to_string(k), holder);
        auto* rt = g->addComponent<eng::ui::RectTransform>();
        if (firstRect) {
            rt->anchorMin = firstRect->anchorMin;
            rt->anchorMax = firstRect->anchorMax;
            rt->pivot = firstRect->pivot;
            rt->sizeDelta = firstRect->sizeDelta;
        }
        rt->anchoredPosition = {width * float(k), 0};
        g->transform().setLocalPosition({width * float(k), 0, 0});
        gContainer_.emplace_back(g);
    }
}

void LevelMenu::fitCards(float width) {
    cardSpacing_ = buttonSpacing;
    cardScale_ = 1;
    auto* model = rectOf(levelButton.get());
    // With one card a page the division by perpage - 1 below would be by zero; a sideMargin of 0
    // turns the fitting off.
    if (!model || perpage < 2 || sideMargin <= 0) return;
    const float card = model->sizeDelta.x;
    const float room = width - 2 * sideMargin;
    // Closer first, down to a small gap between the cards; then smaller.
    const float closest = card + kCardGap;
    // With width 1000, sideMargin 100 and cards 300 wide, room is 800 and the cards would fit at
    // (800 - 300) / 2 = 250 apart. The closest allowed is 320, so 320 is used. The inner min keeps
    // the lower bound from passing buttonSpacing, as clamp requires.
    cardSpacing_ = std::clamp((room - card) / float(perpage - 1), std::min(closest, buttonSpacing), buttonSpacing);
    const float span = cardSpacing_ * float(perpage - 1) + card;
    if (span > room) {
        // In the same example the span is 320 * 2 + 300 = 940, so the scale is 800 / 940, about
        // 0.85, and the spacing about 272: together they fill 800.
        cardScale_ = room / span;
        cardSpacing_ *= cardScale_;
    }
}

void LevelMenu::buildButtons() {
    eng::GameObject* model = levelButton.get();
    if (!model || gContainer_.empty()) return;
    if (!levelButtonTemplate) {
        eng::logWarning("level menu: no level button template; no levels to show");
        return;
    }
    model->transform().setLocalScale(glm::vec3(1));
    for (int i = 0; i < GameData::totalLevel; ++i) {
        const std::size_t group = std::size_t(i / perpage);
        if (group >= gContainer_.size()) break;
        eng::GameObject* button = engine().scenes().instantiate(levelButtonTemplate, gContainer_[group].get());
        if (!button) return;
        button->setActive(true);
        button->transform().setLocalScale(glm::vec3(cardScale_));
        setUpButton(*button, i);
    }
}

// Turns a fresh copy into the button for level i + 1. clickLevel later loads the scene named by
// the button and reads the number from its label.
void LevelMenu::setUpButton(eng::GameObject& button, int i) {
    const int n = i + 1;
    const int slot = i % perpage;
    if (auto* rt = rectOf(&button)) {
        const float y = rectOf(levelButton.get()) ? rectOf(levelButton.get())->anchoredPosition.y : 0;
        // Slots lie evenly around the centre: at 3 a page they get -1, 0 and 1 times cardSpacing_,
        // at 2 a page -0.5 and 0.5.
        rt->anchoredPosition = {(float(slot) - 0.5f * float(perpage - 1)) * cardSpacing_, y};
    }
    auto* label = button.getComponentInChildren<eng::ui::Text>(true);
    if (label) label->text = std::to_string(n);
    if (button.childCount() > 0)
        if (auto* thumb = button.child(0)->getComponentInChildren<eng::ui::Image>(true))
            thumb->sprite = menu::kThumbPrefix + std::to_string(n);
    eng::GameObject* beside = label ? label->gameObject().parent() : nullptr;
    const auto& gd = GameData::getInstance();
    // lvStar is indexed by level number, not by i; a level past its end keeps the template's
    // stars, and more than three count as three.
    if (beside && n < int(gd.lvStar.size()))
        for (int s = 1; s <= std::min(gd.lvStar[std::size_t(n)], 3); ++s)
            if (auto* star = beside->find(menu::kStarPrefix + std::to_string(s)))
                if (auto* image = star->getComponent<eng::ui::Image>()) image->setEnabled(true);
    // The first level is open even with no progress. With levelPassed 5, i is open from 0 to 4,
    // which is levels 1 to 5.
    const bool open = i == 0 || i < gd.levelPassed;
    auto* press = button.getComponent<eng::ui::Button>();
    if (open) {
        button.setName(shared_names::levelScene(n));
        if (press) {
            press->target = &gameObject();
            press->onClick = "clickLevel";
            press->interactable = true;
        }
        if (eng::GameObject* lock = beside ? beside->find(menu::kLock) : nullptr)
            if (auto* image = lock->getComponent<eng::ui::Image>()) image->setEnabled(false);
    } else {
        if (press) press->interactable = false;
        if (label) label->setEnabled(false);
    }
}

void LevelMenu::placeExtraActivities(float width) {
    eng::GameObject* extras = extraActivities.get();
    if (!extras) return;
    eng::GameObject* holder = mainContainer_.get();
    // Only the page index that has no group of levels shows the activities.
    if (!holder || std::size_t(pages_) < gContainer_.size()) {
        extras->setActive(false);
        return;
    }
    extras->setParent(holder, false);
    // Seven groups take the indexes 0 to 6, so the activities go 7 widths along and match page
    // index 7.
    if (auto* rt = rectOf(extras)) rt->anchoredPosition = {width * float(gContainer_.size()), 0};
    extras->setActive(true);
}

// Gives 0 without a first group or its rectangle. settleOnNearestPage takes the result as the
// whole drag offset, which holds as long as that left edge rests at 0.
float LevelMenu::firstGroupLeft() const {
    auto* first = groups_.empty() ? nullptr : rectOf(groups_.front().get());
    return first ? first->offsetMin().x : 0;
}

void LevelMenu::GoRight() {
    if (!canmove_ || page_ >= pages_) return;
    ++page_;
    showPage();
    GameManager::getInstance().playSfx(shared_names::kSfxPush);
}

void LevelMenu::GoLeft() {
    if (!canmove_ || page_ <= 0) return;
    --page_;
    showPage();
    GameManager::getInstance().playSfx(shared_names::kSfxPush);
}

// Does not wait for canmove_, unlike the arrows: a new slide replaces the running one.
void LevelMenu::clickDot(eng::GameObject* pressed) {
    if (!pressed) return;
    int n = pressed->parent() ? numberAfter(pressed->parent()->name(), menu::kDotPrefix) : -1;
    if (n < 0) n = numberAfter(pressed->name(), menu::kDotPrefix);
    if (n < 0 || n > pages_) {
        eng::logWarning("level menu: '{}' is not a page dot", pressed->name());
        return;
    }
    page_ = n;
    showPage();
}

void LevelMenu::showArrows() {
    // At either end the arrow that leads nowhere looks switched off.
    auto set = [this](const char* name, bool usable) {
        eng::GameObject* arrow = PanelMain::findBelow(&gameObject(), name);
        if (!arrow) return;
        if (auto* image = arrow->getComponent<eng::ui::Image>()) image->color.a = usable ? 1.0f : kArrowAlphaOff;
        if (auto* button = arrow->getComponent<eng::ui::Button>()) button->interactable = usable;
    };
    set(menu::kBtnLeft, page_ > 0);
    set(menu::kBtnRight, page_ < pages_);
}

// Slides to page_, which the caller has already set. The arrows change at once, the dots only when
// the slide has ended. A page without a group leaves the holder where it is.
void LevelMenu::showPage() {
    showArrows();
    eng::GameObject* holder = gContainer_.empty() ? nullptr : gContainer_.front()->parent();
    eng::GameObject* group = std::size_t(page_) < groups_.size() ? groups_[std::size_t(page_)].get() : nullptr;
    if (!holder || !group) {
        eng::logWarning("level menu: page {} has nothing to show", page_);
        colorDots();
        return;
    }
    // Holds off arrows and drags until onComplete; a drag in mid-slide would shift the groups
    // inside a moving holder.
    canmove_ = false;
    auto& tweens = engine().tweens();
    tweens.killAll(*holder);  // a dot pressed mid-way takes over
    // The menu may be gone before the slide ends, so the callback goes through a handle.
    eng::Handle<LevelMenu> self(this);
    // The holder moves opposite to the group's place in it: a group at x 2000 comes into view with
    // the holder at -2000.
    tweens.moveLocalX(holder->transform(), -localX(*group), kPageSeconds)
        .ease(eng::Ease::OutExpo)
        .ignoreTimeScale()
        .onComplete([self] {
            if (auto* menu = self.get()) {
                menu->canmove_ = true;
                menu->colorDots();
            }
        });
}

void LevelMenu::move(float dis) {
    eng::logInfo("first group left: {}", firstGroupLeft());
    if (!canmove_ || groups_.empty()) return;
    // All groups move together, by as much as the first one may go: the
    // pages never slide over one another at the limits. Past the first page
    // (and the last) the drag gives only a little; towards a page it may
    // go more than halfway, so that letting go turns to that page.
    const float left = firstGroupLeft();
    // On page 0 the first group may go from -666 to 15, on the last page from -15 to 666, and on a
    // page between from -666 to 666.
    const float most = page_ > 0 ? -kDragMinLeft : kDragMaxLeft;
    const float least = page_ < pages_ ? kDragMinLeft : -kDragMaxLeft;
    // Only the part within the limits is applied: at -600 on page 0 a dis of -100 stops at -666,
    // so the groups shift by -66.
    const float applied = std::clamp(left + dis, least, most) - left;
    for (auto& g : groups_)
        if (auto* o = g.get()) shiftX(*o, applied);
    isMoving_ = true;
}

// The swipe's force plays no part: the page is chosen by where the drag stopped. Without a drag
// before it the call does nothing.
void LevelMenu::swipePage(float) {
    const bool dragged = isMoving_;
    isMoving_ = false;
    if (dragged) settleOnNearestPage();
}

// For pages 1000 wide, a drag of -600 on page 1 takes the holder from -1000 to -1600. That shows
// page 1.6, rounded to 2, and the slide goes on to -2000. A drag of -400 gives 1.4 and slides back
// to page 1.
void LevelMenu::settleOnNearestPage() {
    eng::GameObject* holder = gContainer_.empty() ? nullptr : gContainer_.front()->parent();
    if (!holder || pageWidth_ <= 0) return;
    // The drag moved the groups, a page change moves their holder: hand the
    // drag's offset to the holder (nothing moves on screen), then slide from
    // there to the page nearest to what the child sees.
    const float dragged = firstGroupLeft();
    // dragged has to be read before this loop, which undoes the shift it measures.
    for (auto& g : groups_)
        if (auto* o = g.get()) shiftX(*o, -dragged);
    const glm::vec3 at = holder->transform().localPosition();
    holder->transform().setLocalPosition(at + glm::vec3(dragged, 0, 0));
    const float shown = -(at.x + dragged) / pageWidth_;
    page_ = std::clamp(int(std::lround(shown)), 0, pages_);
    showPage();
}

void LevelMenu::clickLevel(eng::GameObject* button) {
    eng::logInfo("isMoving: {}", isMoving_);
    if (isMoving_ || !button) return;
    auto* label = button->getComponentInChildren<eng::ui::Text>(true);
    int n = 0;
    if (label) std::from_chars(label->text.data(), label->text.data() + label->text.size(), n);
    // The label counts from 1, so "8" stores 7 here. The scene comes from the button's name
    // instead, and MainScript sets cLevel anew from the scene's name when it starts.
    GameData::getInstance().cLevel = n - 1;
    fadeTo(button->name());
    GameManager::getInstance().playSfx(shared_names::kSfxPop);
}

void LevelMenu::continueLevel() {
    auto& gd = GameData::getInstance();
    // Goes to the furthest open level: levelPassed 5 opens level 5, a value above totalLevel is
    // cut to the last level, and 0 becomes level 1.
    gd.cLevel = gd.levelPassed < GameData::totalLevel ? gd.levelPassed : GameData::totalLevel;
    if (gd.cLevel == 0) gd.cLevel = 1;
    fadeTo(shared_names::levelScene(gd.cLevel));
    GameManager::getInstance().playSfx(shared_names::kSfxPop);
}

void LevelMenu::LoadTutorial() {
    GameManager::getInstance().playSfx(shared_names::kSfxPop);
    fadeTo(shared_names::kTutorial);
}

void LevelMenu::backMain() {
    GameManager::getInstance().playSfx(shared_names::kSfxPop);
    fadeTo(shared_names::kMainMenu);
}

void LevelMenu::loadMainScene() { eng::SceneTransition::of(engine()).load(shared_names::kMainMenu); }

void LevelMenu::loadGameScene() { engine().scenes().loadScene(shared_names::kGame); }

void LevelMenu::OnClick(eng::GameObject* button) {
    if (!button) return;
    const std::string activity = ExtraActivities::sceneFor(button->name());
    if (activity.empty()) return;
    // The sound and the fade sit in the callback, so they happen only when open calls it with a
    // scene.
    ExtraActivities::open(engine(), activity, [this](const std::string& scene) {
        GameManager::getInstance().playSfx(shared_names::kSfxPop);
        fadeTo(scene);
    });
}

// The load callback holds the engine and its own copy of the scene name, so it does not need the
// menu to be alive.
bool LevelMenu::fadeTo(const std::string& scene) {
    eng::Engine& e = engine();
    return MaskFade::out(e, mask.get(), kFadeSeconds, scene, [&e, scene] { eng::SceneTransition::of(e).load(scene); });
}

}  // namespace game
