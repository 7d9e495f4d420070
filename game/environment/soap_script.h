// A soap bubble that pops into view the first time the pointer passes over
// it, then keeps pulsing. Its sphere collider is switched off as it pops, so
// it reacts only once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class SoapScript final : public eng::Component {
    ENG_COMPONENT(SoapScript)
public:
    eng::Handle<eng::GameObject> bubbleSprite;

    void start() override;
    void onPointerEnter(const eng::PointerEvent& e) override;
    bool popped() const { return popped_; }

private:
    bool popped_ = false;
};

}  // namespace game
