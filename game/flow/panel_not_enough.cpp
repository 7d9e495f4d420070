// Not enough coins.
#include "game/flow/panel_not_enough.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/flow_names.h"
#include "game/flow/flow_ui.h"
#include "game/flow/panel_buy_coin.h"

namespace game {

namespace names = flow_names;

// Slides a part in and pauses the game, then slides it out and either ends the pause or leaves it
// to the coin shop. OnClick records that choice in unlockOnHide_ and OnHideCompleted acts on it,
// so the flag must be set before the slide out begins.
ENG_REGISTER(PanelNotEnough)

void PanelNotEnough::bind(eng::Binder<PanelNotEnough>& b) {
    b.field("panel", &PanelNotEnough::panel)
        .field("panelBuyCoin", &PanelNotEnough::panelBuyCoin)
        .op("showMe", &PanelNotEnough::showMe)
        .op("OnClick", &PanelNotEnough::OnClick)
        .op("OnHideCompleted", &PanelNotEnough::OnHideCompleted)
        .op("OnShowCompleted", &PanelNotEnough::OnShowCompleted);
}

void PanelNotEnough::showMe() {
    gameObject().setActive(true);
    // Reset on each showing, because an earlier way out to the shop left it false.
    unlockOnHide_ = true;
    eng::GameObject* part = panel.get();
    flow::setLabelKey(part, names::kTipTitleLabel, names::text::kNotEnoughTitle);
    flow::setLabelKey(part, names::kTipCostLabel, names::text::kNotEnoughHit);
    flow::setLabelKey(part, names::kBtnBuyCoin, names::text::kBtnBuy);
    flow::setLabelKey(part, names::kBtnCancel, names::text::kBtnCancel);
    if (part)
        flow::slideY(*part, flow::kShownY, flow::kSlideSeconds, gameObject(), names::kOnShowCompleted);
    else
        eng::logWarning("not-enough panel '{}': no slide-in part", gameObject().path());
    flow::lockPaused(true);
}

void PanelNotEnough::OnClick(eng::GameObject* pressed) {
    const std::string name = flow::nameOf(pressed);
    // Presses from other objects are dropped before the sound and before the flag changes.
    if (name != names::kBtnBuyCoin && name != names::kBtnCancel) return;
    flow::playPop();
    // To the shop the pause goes on: the shop unlocks when it closes.
    unlockOnHide_ = name == names::kBtnCancel;
    // Without a part there is no slide to report its end, so the closing step is called directly.
    if (eng::GameObject* part = panel.get())
        flow::slideY(*part, kHiddenY, flow::kSlideSeconds, gameObject(), names::kOnHideCompleted);
    else
        OnHideCompleted();
    // The shop opens right away and does not wait for the slide out to finish.
    if (!unlockOnHide_) flow::openPanel<PanelBuyCoin>(panelBuyCoin.get());
}

void PanelNotEnough::OnHideCompleted() {
    gameObject().setActive(false);
    if (unlockOnHide_) flow::lockPaused(false);
}

}  // namespace game
