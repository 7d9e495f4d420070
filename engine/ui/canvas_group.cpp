// Canvas group and the combined state of the groups above an element.
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace eng::ui {

// Folds the groups from an object up to its root into one GroupState, starting from full alpha
// with all flags set. A disabled group leaves the state unchanged.
ENG_REGISTER(CanvasGroup)

void CanvasGroup::bind(Binder<CanvasGroup>& b) {
    b.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("blocksWorld", &CanvasGroup::blocksWorld);
}

GroupState GroupState::under(const CanvasGroup& g) const {
    if (!g.enabled()) return *this;
    return {alpha * std::clamp(g.alpha, 0.0f, 1.0f), interactable && g.interactable, blocksRaycasts && g.blocksRaycasts,
            blocksWorld && g.blocksWorld};
}

GroupState GroupState::of(const GameObject& object) {
    GroupState s;
    // Walking upwards gives the same result as walking down, since products and logical ands do
    // not depend on order: alphas 0.5 and 0.4 combine to 0.2 either way.
    for (const GameObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->getComponents<CanvasGroup>()) s = s.under(*g);
    return s;
}

}  // namespace eng::ui
