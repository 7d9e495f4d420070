// Asking to skip the level.
#include "game/flow/panel_ask_skip.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/flow_names.h"
#include "game/flow/flow_ui.h"
#include "game/flow/main_script.h"
#include "game/flow/panel_not_enough.h"
#include "game/state/game_data.h"

namespace game {

namespace names = flow_names;

// Offers to pass the current level for coins. Opening either slides the offer in or, when the
// coins fall short, hands over to the not-enough panel; both ways end with the game locked. A yes
// or a cancel slides the part out again, and the end of that slide hides the object and lifts the
// lock. A yes also pays and sends the level controller on.
ENG_REGISTER(PanelAskSkip)

void PanelAskSkip::bind(eng::Binder<PanelAskSkip>& b) {
    b.field("panel", &PanelAskSkip::panel)
        .field("panelNotEnough", &PanelAskSkip::panelNotEnough)
        .op("showMe", &PanelAskSkip::showMe)
        .op("OnClick", &PanelAskSkip::OnClick)
        .op("OnHideCompleted", &PanelAskSkip::OnHideCompleted)
        .op("OnShowCompleted", &PanelAskSkip::OnShowCompleted);
}

void PanelAskSkip::showMe() {
    gameObject().setActive(true);
    eng::GameObject* part = panel.get();
    flow::setLabelKey(part, names::kSkipTitleLabel, names::text::kAskSkipTitle);
    flow::setLabelKey(part, names::kSkipTipLabel, names::text::kAskSkipHit);
    flow::setLabelKey(part, names::kBtnYes, names::text::kBtnYes);
    flow::setLabelKey(part, names::kBtnCancel, names::text::kBtnCancel);
    // Having exactly the price is enough: 60 coins keep the offer open, 59 lead to the other
    // panel. In that case this object goes inactive at once, without a slide, and the lock after
    // the branches still applies.
    if (GameData::getInstance().coin < kSkipCost) {
        flow::openPanel<PanelNotEnough>(panelNotEnough.get());
        gameObject().setActive(false);
    } else {
        if (auto* ne = panelNotEnough.get()) ne->setActive(false);
        if (part)
            flow::slideY(*part, flow::kShownY, flow::kSlideSeconds, gameObject(), names::kOnShowCompleted);
        else
            eng::logWarning("skip panel '{}': no slide-in part", gameObject().path());
    }
    flow::lockPaused(true);
}

void PanelAskSkip::OnClick(eng::GameObject* pressed) {
    const std::string name = flow::nameOf(pressed);
    if (name == names::kBtnCancel) {
        flow::playPop();
        slideOut();
    } else if (name == names::kBtnYes) {
        flow::playPop();
        flow::spendCoins(kSkipCost);
        slideOut();
        if (MainScript* main = GameData::getInstance().main.get())
            main->nextLevel();
        else
            eng::logWarning("skip panel: no level controller to go on from");
    }
}

void PanelAskSkip::slideOut() {
    eng::GameObject* part = panel.get();
    // Without a part there is no slide whose end could call OnHideCompleted, so it is called
    // directly; otherwise the panel would stay active and the game locked.
    if (!part) {
        OnHideCompleted();
        return;
    }
    flow::slideY(*part, kHiddenY, flow::kSlideSeconds, gameObject(), names::kOnHideCompleted);
}

void PanelAskSkip::OnHideCompleted() {
    gameObject().setActive(false);
    flow::lockPaused(false);
}

}  // namespace game
