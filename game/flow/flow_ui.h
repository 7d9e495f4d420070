// Small helpers the level controller and the panels share: finding children
// by name, filling labels, the panels' vertical slides and group fades. All
// slides and fades here run on unscaled time, so they move while the game
// is paused behind a panel.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/timing/tween.h"

#include <string>
#include <string_view>

namespace eng {
class GameObject;
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace eng

namespace game::flow {

inline constexpr float kShownY = 40;  // local y of a slide-in part when shown
inline constexpr float kSlideSeconds = 1.0f;

// Depth first from `from` itself, inactive objects included; null when absent.
eng::GameObject* findChild(eng::GameObject* from, std::string_view name);
// The first text label on the object or below it, inactive ones included.
eng::ui::Text* labelOf(eng::GameObject* object);
// Sets the label of the child `name` under `root`; a missing one is logged.
void setLabel(eng::GameObject* root, std::string_view name, const std::string& text);
// The same with the localisation table's text for `key`.
void setLabelKey(eng::GameObject* root, std::string_view name, std::string_view key);
// Shows or hides the child `name` under `root`; a missing one is logged.
void setChildActive(eng::GameObject* root, std::string_view name, bool active);

// Slides `part` to local y with the panels' ease (out-expo), ignoring the
// time scale; `receiver` gets `message` (with `arg`) when it ends.
eng::Tween slideY(eng::GameObject& part, float y, float seconds, eng::GameObject& receiver, const std::string& message,
                  eng::Arg arg = {});
// The object's canvas group (one is added when it has none).
eng::ui::CanvasGroup& groupOf(eng::GameObject& object);
eng::Tween fadeGroup(eng::GameObject& object, float to, float seconds);
// Ends every tween running on the object, its group and its rectangle.
void killTweens(eng::GameObject& object);

// The label of the pressed button, for dispatching; "" for none.
std::string nameOf(const eng::GameObject* pressed);
// The effect every button of the menus and panels makes.
void playPop();

// The panels pause the game with time stopped.
void lockPaused(bool lock);
// Spends coins: the balance, its store key and the level controller's coin label.
void spendCoins(int coins);
void logMissingPanel(const std::string& type);
// Activates a panel object and runs its showMe; a missing one is logged.
template <class Panel>
Panel* openPanel(eng::GameObject* object) {
    Panel* p = object ? object->template getComponent<Panel>() : nullptr;
    if (!p) {
        logMissingPanel(Panel::staticType().name());
        return nullptr;
    }
    object->setActive(true);
    p->showMe();
    return p;
}

}  // namespace game::flow
