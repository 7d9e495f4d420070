// Carries alpha, interactivity and pointer blocking to everything below its
// object; groups inside groups multiply their alphas and both flags must hold.
#pragma once

#include "engine/core/component.h"

namespace eng::ui {

class CanvasGroup final : public Component {
    ENG_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The groups above and on an object, combined.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    GroupState under(const CanvasGroup& g) const;
    static GroupState of(const GameObject& object);
};

}  // namespace eng::ui
