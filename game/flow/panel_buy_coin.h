// The coin shop: shows four offers and nothing more. Nothing can be bought
// in this game; pressing an offer only makes a sound.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace game {

class PanelBuyCoin final : public eng::Component {
    ENG_COMPONENT(PanelBuyCoin)
public:
    static constexpr float kHiddenY = 600;
    static constexpr int kOfferRows = 4;  // "row0" to "row3"

    eng::Handle<eng::GameObject> panel;  // found as the child "panel" when shown

    void showMe();
    void OnClick2(eng::GameObject* pressed);
    void OnHideCompleted(const std::string& what);
    void OnShowCompleted() {}

private:
    void fillRows();
};

}  // namespace game
