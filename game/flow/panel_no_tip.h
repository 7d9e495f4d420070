// The free hint's recharge: every 21st frame, a hint balance of 0 comes
// back to 1 once three minutes have passed on the hint clock.
#pragma once

#include "engine/core/component.h"

namespace game {

class PanelNoTip final : public eng::Component {
    ENG_COMPONENT(PanelNoTip)
public:
    static constexpr int kFramesBetweenChecks = 20;  // the count runs 0..20: every 21st frame
    static constexpr long long kRechargeSeconds = 180;

    bool canTick = true;
    int n = 0;

    void showMe(bool isVis);
    void update() override;

private:
    void recharge();
};

}  // namespace game
