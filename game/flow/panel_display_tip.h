// The panel that shows the level's hint; once shown, the hint of this level
// costs nothing more.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class PanelDisplayTip final : public eng::Component {
    ENG_COMPONENT(PanelDisplayTip)
public:
    static constexpr float kHiddenY = 500;

    eng::Handle<eng::GameObject> panel;  // found as the child "panel" when shown

    void showMe();
    void close();
    void OnShowCompleted();
    void OnHideCompleted();
};

}  // namespace game
