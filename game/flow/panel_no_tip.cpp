// The free hint's recharge.
#include "game/flow/panel_no_tip.h"

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/state/game_data.h"

#include <charconv>

namespace game {

// Counts frames in update and, when the count is full, has recharge compare the hint clock with
// the start time that GameData keeps as text. A refill goes to GameData and, if there is one, to
// the store.
ENG_REGISTER(PanelNoTip)

void PanelNoTip::bind(eng::Binder<PanelNoTip>& b) {
    b.field("canTick", &PanelNoTip::canTick).field("n", &PanelNoTip::n).op("showMe", &PanelNoTip::showMe);
}

void PanelNoTip::showMe(bool isVis) {
    if (isVis) GameData::getInstance().lockGame(true, true);
}

void PanelNoTip::update() {
    if (n < kFramesBetweenChecks) {
        ++n;
        return;
    }
    n = 0;
    recharge();
}

void PanelNoTip::recharge() {
    auto& gd = GameData::getInstance();
    if (!canTick || gd.tipRemain != 0) return;
    std::int64_t start = 0;
    const std::string& text = gd.tickStartTime;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), start);
    // The whole text must be a number: an empty one or "12x" is refused and the balance stays 0.
    if (err != std::errc() || end != text.data() + text.size()) {
        eng::logOnce(eng::LogLevel::Warning, "hint recharge: the hint clock '" + text + "' is not a number");
        return;
    }
    const std::int64_t now = gd.clock() - GameData::kFirstRunClockOffsetSeconds;
    // With a start of 1000, a now of 1179 leaves 1 second and returns; 1180 leaves 0 and refills.
    if (start + kRechargeSeconds - now > 0) return;
    gd.tipRemain = 1;
    if (auto* s = store()) s->setInt(keys::kTipRemain, 1);
}

}  // namespace game
