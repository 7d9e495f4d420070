// Carries alpha, interactivity and pointer blocking to everything below its
// object; groups inside groups multiply their alphas and the flags must all
// hold. An element whose groups do not block the world still takes the
// pointer's screen events, but the world behind it sees the pointer too (a
// dragged item or a see-through catcher over the soldiers it is dropped on).
#pragma once

#include "engine/core/component.h"

namespace eng::ui {

class CanvasGroup final : public Component {
    ENG_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool blocksWorld = true;
};

// The groups above and on an object, combined.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool blocksWorld = true;

    GroupState under(const CanvasGroup& g) const;
    static GroupState of(const GameObject& object);
};

}  // namespace eng::ui
