// Showing the level's hint.
#include "game/flow/panel_display_tip.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/flow_names.h"
#include "game/flow/flow_ui.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"

namespace game {

namespace names = flow_names;

ENG_REGISTER(PanelDisplayTip)

void PanelDisplayTip::bind(eng::Binder<PanelDisplayTip>& b) {
    b.field("panel", &PanelDisplayTip::panel)
        .op("showMe", &PanelDisplayTip::showMe)
        .op("close", &PanelDisplayTip::close)
        .op("OnShowCompleted", &PanelDisplayTip::OnShowCompleted)
        .op("OnHideCompleted", &PanelDisplayTip::OnHideCompleted);
}

void PanelDisplayTip::showMe() {
    gameObject().setActive(true);
    panel = flow::findChild(&gameObject(), names::kPanel);
    eng::GameObject* part = panel.get();
    auto& gd = GameData::getInstance();
    flow::setLabelKey(part, names::kDisplayTitleLabel, names::text::kTipTitle);
    flow::setLabelKey(part, names::kDisplayContentLabel, names::text::levelTip(gd.cLevel));
    flow::setLabelKey(part, names::kBtnClose, names::text::kBtnClose);
    gd.cLvShowedTip = true;
    // Spoken as well: the child who asks for a hint may not read yet. The
    // game is paused meanwhile, and sound runs on unscaled time.
    GameManager::getInstance().playSfx(names::narrationOf(names::text::levelTip(gd.cLevel)));
    if (part)
        flow::slideY(*part, flow::kShownY, flow::kSlideSeconds, gameObject(), names::kOnShowCompleted);
    else
        eng::logWarning("hint display '{}': no slide-in part", gameObject().path());
    flow::lockPaused(true);
}

// The ask panel sliding out at the same time unlocks as it ends: lock again.
void PanelDisplayTip::OnShowCompleted() { flow::lockPaused(true); }

void PanelDisplayTip::close() {
    flow::playPop();
    eng::GameObject* part = panel.get();
    if (!part) {
        OnHideCompleted();
        return;
    }
    flow::slideY(*part, kHiddenY, flow::kSlideSeconds, gameObject(), names::kOnHideCompleted);
}

void PanelDisplayTip::OnHideCompleted() {
    gameObject().setActive(false);
    flow::lockPaused(false);
}

}  // namespace game
