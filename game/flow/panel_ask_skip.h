// The panel that offers skipping the level for 60 coins; too few coins
// lead to the not-enough panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class PanelAskSkip final : public eng::Component {
    ENG_COMPONENT(PanelAskSkip)
public:
    static constexpr int kSkipCost = 60;  // coins
    static constexpr float kHiddenY = 460;

    eng::Handle<eng::GameObject> panel;  // the slide-in part
    eng::Handle<eng::GameObject> panelNotEnough;

    void showMe();
    void OnClick(eng::GameObject* pressed);
    void OnHideCompleted();
    void OnShowCompleted() {}

private:
    void slideOut();
};

}  // namespace game
