// The coin shop's offers.
#include "game/flow/panel_buy_coin.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/flow_names.h"
#include "game/flow/flow_ui.h"
#include "game/state/game_manager.h"
#include "game/state/shared_names.h"

namespace game {

namespace names = flow_names;

namespace {
// Shows a fixed set of offers and reacts to presses without touching the coins. Opening finds the
// sliding part, fills each offer row with its texts, locks the game and slides the part in. A
// press on an offer plays a sound and logs the row it came from; a press on close slides the part
// out, and a tag sent along with that slide decides whether its end hides the shop and unlocks the
// game.
constexpr std::size_t kRowDigitAt = 3;  // "row2": the row number is the fourth character

// The offer row a button sits in: the button's nearest ancestor named "row"N.
const eng::GameObject* rowOf(const eng::GameObject* pressed) {
    // The walk starts at the pressed object itself and ends at the root. The length test
    // guarantees a character at kRowDigitAt for OnClick2 to cut out, so an object named with the
    // bare prefix is passed over.
    for (const eng::GameObject* o = pressed; o; o = o->parent())
        if (o->name().size() > kRowDigitAt && o->name().starts_with(names::kRowPrefix)) return o;
    return nullptr;
}
}  // namespace

ENG_REGISTER(PanelBuyCoin)

void PanelBuyCoin::bind(eng::Binder<PanelBuyCoin>& b) {
    b.field("panel", &PanelBuyCoin::panel)
        .op("showMe", &PanelBuyCoin::showMe)
        .op("OnClick2", &PanelBuyCoin::OnClick2)
        .op("OnHideCompleted", &PanelBuyCoin::OnHideCompleted)
        .op("OnShowCompleted", &PanelBuyCoin::OnShowCompleted);
}

void PanelBuyCoin::showMe() {
    gameObject().setActive(true);
    // Looked up afresh at each opening, replacing whatever the bound field held.
    panel = flow::findChild(&gameObject(), names::kPanel);
    eng::GameObject* part = panel.get();
    flow::setLabelKey(part, names::kShopTitleLabel, names::text::kTitleShop);
    flow::setLabelKey(part, names::kBtnClose, names::text::kBtnClose);
    fillRows();
    flow::lockPaused(true);
    if (part)
        flow::slideY(*part, flow::kShownY, flow::kSlideSeconds, gameObject(), names::kOnShowCompleted);
    else
        eng::logWarning("coin shop '{}': no slide-in part", gameObject().path());
}

void PanelBuyCoin::fillRows() {
    for (int r = 0; r < kOfferRows; ++r) {
        // Row names count from 0 but the texts from 1: row 0 takes the texts of offer 1, row 3
        // those of offer 4. The search goes through the engine and not just this panel's children,
        // so the row names have to be unique there. A missing row is logged and skipped, and the
        // others still get their texts.
        eng::GameObject* row = engine().findIncludingInactive(names::kRowPrefix + std::to_string(r));
        if (!row) {
            eng::logWarning("coin shop: no offer row '{}{}'", names::kRowPrefix, r);
            continue;
        }
        flow::setLabelKey(row, names::kLbDetail, names::text::priceDetail(r + 1));
        flow::setLabelKey(row, names::kLbPrice, names::text::price(r + 1));
    }
}

void PanelBuyCoin::OnClick2(eng::GameObject* pressed) {
    const std::string name = flow::nameOf(pressed);
    if (name == names::kBtnBuyCoin) {
        // Offers are shown only: nothing is ever bought.
        GameManager::getInstance().playSfx(shared_names::kSfxSelect);
        const eng::GameObject* row = rowOf(pressed);
        // One character is cut out, which is enough while the rows run from 0 to 3; a button
        // outside any row logs "?".
        eng::logInfo("{}", row ? row->name().substr(kRowDigitAt, 1) : std::string("?"));
    } else if (name == names::kBtnClose) {
        flow::playPop();
        panel = flow::findChild(&gameObject(), names::kPanel);
        eng::GameObject* part = panel.get();
        if (!part) {
            OnHideCompleted(names::kBuyClose);
            return;
        }
        flow::slideY(*part, kHiddenY, flow::kSlideSeconds, gameObject(), names::kOnHideCompleted,
                     std::string(names::kBuyClose));
    }
}

void PanelBuyCoin::OnHideCompleted(const std::string& what) {
    // Only the tag that the close button sends ends the shop; a call with any other text leaves
    // both the panel and the lock as they are.
    if (what != names::kBuyClose) return;
    gameObject().setActive(false);
    flow::lockPaused(false);
}

}  // namespace game
