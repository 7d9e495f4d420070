// Asking for the level's hint.
#include "game/flow/panel_ask_tip.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/flow_names.h"
#include "game/flow/flow_ui.h"
#include "game/flow/panel_display_tip.h"
#include "game/flow/panel_not_enough.h"
#include "game/state/game_data.h"

namespace game {

namespace names = flow_names;

// Sells the level's hint and passes control to the panel that displays it. Opening has three
// outcomes, tested in this order: a hint already shown goes straight to the display, too few coins
// go to the not-enough panel, and otherwise the offer slides in. Each outcome locks the game.
// After a yes, this panel slides out while the hint opens, so the two panels share the lock for a
// moment.
ENG_REGISTER(PanelAskTip)

void PanelAskTip::bind(eng::Binder<PanelAskTip>& b) {
    b.field("panel", &PanelAskTip::panel)
        .field("panelNotEnough", &PanelAskTip::panelNotEnough)
        .field("panelDisplayTip", &PanelAskTip::panelDisplayTip)
        .op("showMe", &PanelAskTip::showMe)
        .op("OnClick", &PanelAskTip::OnClick)
        .op("OnHideCompleted", &PanelAskTip::OnHideCompleted)
        .op("OnShowCompleted", &PanelAskTip::OnShowCompleted);
}

void PanelAskTip::showMe() {
    gameObject().setActive(true);
    eng::GameObject* part = panel.get();
    flow::setLabelKey(part, names::kTipTitleLabel, names::text::kAskTipTitle);
    flow::setLabelKey(part, names::kTipCostLabel, names::text::kAskTipHit);
    flow::setLabelKey(part, names::kBtnYes, names::text::kBtnYes);
    flow::setLabelKey(part, names::kBtnCancel, names::text::kBtnCancel);
    auto& gd = GameData::getInstance();
    // PanelDisplayTip sets this flag when it shows, and it has to be tested before the coins.
    // Starting with 25 coins, the first hint leaves 5; asking again still opens it, although 5 is
    // below the price of 20.
    if (gd.cLvShowedTip) {
        // Bought already in this level: straight to the hint, for free, even
        // when the purchase spent the last coins.
        if (part) part->transform().setLocalPosition({part->transform().localPosition().x, kHiddenY, 0});
        if (auto* ne = panelNotEnough.get()) ne->setActive(false);
        flow::openPanel<PanelDisplayTip>(panelDisplayTip.get());
        gameObject().setActive(false);
        // The lock outlasts this object: the hint display lifts it once its own slide out has
        // ended.
        flow::lockPaused(true);
        return;
    }
    if (gd.coin < kTipCost) {
        flow::openPanel<PanelNotEnough>(panelNotEnough.get());
        gameObject().setActive(false);
        flow::lockPaused(true);
        return;
    }
    if (auto* ne = panelNotEnough.get()) ne->setActive(false);
    if (part)
        flow::slideY(*part, flow::kShownY, kShowSeconds, gameObject(), names::kOnShowCompleted);
    else
        eng::logWarning("hint panel '{}': no slide-in part", gameObject().path());
    flow::lockPaused(true);
}

void PanelAskTip::OnClick(eng::GameObject* pressed) {
    const std::string name = flow::nameOf(pressed);
    if (name == names::kBtnCancel) {
        flow::playPop();
        slideOut();
    } else if (name == names::kBtnYes) {
        flow::playPop();
        flow::spendCoins(kTipCost);
        // The end of this slide unlocks the game while the hint is up, which is why
        // PanelDisplayTip locks again in its OnShowCompleted. With no part to slide, the unlock
        // happens right here, so the hint has to be opened after this call, not before.
        slideOut();
        flow::openPanel<PanelDisplayTip>(panelDisplayTip.get());
    }
}

void PanelAskTip::slideOut() {
    eng::GameObject* part = panel.get();
    if (!part) {
        OnHideCompleted();
        return;
    }
    flow::slideY(*part, kHiddenY, flow::kSlideSeconds, gameObject(), names::kOnHideCompleted);
}

void PanelAskTip::OnHideCompleted() {
    gameObject().setActive(false);
    flow::lockPaused(false);
}

}  // namespace game
