// The panel that offers the level's hint for 20 coins; a hint already
// bought in this level is shown again for free, and too few coins lead to
// the not-enough panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class PanelAskTip final : public eng::Component {
    ENG_COMPONENT(PanelAskTip)
public:
    static constexpr int kTipCost = 20;  // coins
    static constexpr float kHiddenY = 460;
    static constexpr float kShowSeconds = 0.7f;

    eng::Handle<eng::GameObject> panel;  // the slide-in part
    eng::Handle<eng::GameObject> panelNotEnough;
    eng::Handle<eng::GameObject> panelDisplayTip;

    void showMe();
    void OnClick(eng::GameObject* pressed);
    void OnHideCompleted();
    void OnShowCompleted() {}

private:
    void slideOut();
};

}  // namespace game
