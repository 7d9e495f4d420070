// Helpers of the level flow.
#include "game/flow/flow_ui.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/localization.h"
#include "engine/store/settings_store.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/flow_names.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/shared_names.h"

namespace game::flow {

// Lets the panels reach their parts by name, fill labels, and slide or fade what they find. The
// label and visibility setters go through findChild, which takes null and gives null when nothing
// matches, so a missing part ends in a warning and the caller carries on. When names repeat, the
// first match in depth-first order wins, even over a direct child further along. Slides and fades
// return their tween, so a caller can add to it.
eng::GameObject* findChild(eng::GameObject* from, std::string_view name) {
    if (!from) return nullptr;
    if (from->name() == name) return from;
    for (std::size_t i = 0; i < from->childCount(); ++i)
        if (auto* found = findChild(from->child(i), name)) return found;
    return nullptr;
}

eng::ui::Text* labelOf(eng::GameObject* object) {
    return object ? object->getComponentInChildren<eng::ui::Text>(true) : nullptr;
}

void setLabel(eng::GameObject* root, std::string_view name, const std::string& text) {
    // Null passes through both lookups, so one check covers a missing root, a missing child and a
    // child without a text.
    eng::ui::Text* label = labelOf(findChild(root, name));
    if (!label) {
        eng::logWarning("no label '{}' under '{}'", name, root ? root->path() : std::string("(none)"));
        return;
    }
    label->text = text;
}

void setLabelKey(eng::GameObject* root, std::string_view name, std::string_view key) {
    auto* e = engine();
    // Without an engine there is no table to ask, and the key itself becomes the text.
    setLabel(root, name, e ? e->locale().text(key) : std::string(key));
}

void setChildActive(eng::GameObject* root, std::string_view name, bool active) {
    eng::GameObject* child = findChild(root, name);
    if (!child) {
        eng::logWarning("no object '{}' under '{}'", name, root ? root->path() : std::string("(none)"));
        return;
    }
    child->setActive(active);
}

eng::Tween slideY(eng::GameObject& part, float y, float seconds, eng::GameObject& receiver, const std::string& message,
                  eng::Arg arg) {
    return part.engine()
        .tweens()
        .moveLocalY(part.transform(), y, seconds)
        .ease(eng::Ease::OutExpo)
        .ignoreTimeScale()
        .onCompleteMessage(receiver, message, std::move(arg));
}

eng::ui::CanvasGroup& groupOf(eng::GameObject& object) {
    // Reusing the existing group matters: fades read and write the alpha of the group returned
    // here.
    if (auto* g = object.getComponent<eng::ui::CanvasGroup>()) return *g;
    return *object.addComponent<eng::ui::CanvasGroup>();
}

eng::Tween fadeGroup(eng::GameObject& object, float to, float seconds) {
    eng::ui::CanvasGroup& g = groupOf(object);
    // The start value is read from the group, so only the target is given. The tween belongs to
    // the group, not to the object.
    return object.engine().tweens().to<float>(
        g, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, to, seconds);
}

void killTweens(eng::GameObject& object) {
    auto& tweens = object.engine().tweens();
    tweens.killAll(object);
    // fadeGroup's tweens hang on the group, so it is named as a target of its own. It is looked up
    // directly because groupOf would add a group merely to stop its tweens.
    if (auto* g = object.getComponent<eng::ui::CanvasGroup>()) tweens.killAll(*g);
    if (auto* r = object.getComponent<eng::ui::RectTransform>()) tweens.killAll(*r);
}

// No pressed object gives an empty name, so callers can compare the result without a null check.
std::string nameOf(const eng::GameObject* pressed) { return pressed ? pressed->name() : std::string(); }

void playPop() { GameManager::getInstance().playSfx(shared_names::kSfxPop); }

void lockPaused(bool lock) { GameData::getInstance().lockGame(lock, true); }

void spendCoins(int coins) {
    auto& gd = GameData::getInstance();
    // The balance in GameData changes first, and the store and label are both written from it: 50
    // less 20 puts 30 in all three. A missing store or label is skipped and the balance still
    // changes.
    gd.coin -= coins;
    if (auto* s = store()) s->setInt(keys::kCoin, gd.coin);
    MainScript* main = gd.main.get();
    eng::ui::Text* label = main ? main->txtCoin.get() : nullptr;
    if (label) label->text = std::to_string(gd.coin);
}

void logMissingPanel(const std::string& type) { eng::logWarning("no panel with a '{}' to show", type); }

}  // namespace game::flow
