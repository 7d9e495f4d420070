// The panel that tells the child the coins do not suffice, with the way to
// the coin shop.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class PanelNotEnough final : public eng::Component {
    ENG_COMPONENT(PanelNotEnough)
public:
    static constexpr float kHiddenY = 460;

    eng::Handle<eng::GameObject> panel;  // the slide-in part
    eng::Handle<eng::GameObject> panelBuyCoin;

    void showMe();
    void OnClick(eng::GameObject* pressed);
    void OnHideCompleted();
    void OnShowCompleted() {}

private:
    bool unlockOnHide_ = true;  // off when the shop takes over the pause
};

}  // namespace game
