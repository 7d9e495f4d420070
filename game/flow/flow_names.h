// The names that the level scenes, the level UI template and the flow code
// share: objects looked up by name, buttons dispatched by name, messages
// sent by tweens and localisation keys. Written once, here; scenes and
// sounds are in game/state/shared_names.h.
#pragma once

#include "game/state/shared_names.h"

#include <array>
#include <string>

namespace game::flow_names {

// Objects of the level UI.
inline constexpr const char* kGameUI = "GameUI";
inline constexpr const char* kPanelTask = "PanelTask";
inline constexpr const char* kDescripcion = "descripcion";
inline constexpr const char* kContainerConsigna = "container_consigna";
inline constexpr const char* kSubsBase = "subs_base";
inline constexpr const char* kPanel = "panel";
inline constexpr const char* kFailTitle = "failTitle";
inline constexpr const char* kStarPrefix = "star";
inline constexpr const char* kPopupQuest = "popup_quest";
inline constexpr const char* kText = "Text";
inline constexpr const char* kTextSmall = "Text_small";
inline constexpr const char* kSprTick = "spr_tick";
inline constexpr const char* kSprComplete = "spr_complete";
inline constexpr const char* kPanelPause = "PanelPause";
inline constexpr const char* kRowPrefix = "row";
inline constexpr const char* kLbDetail = "lbDetail";
inline constexpr const char* kLbPrice = "lbPrice";

// Buttons, by the name of the pressed object.
inline constexpr const char* kBtnBuyCoin = "btnBuyCoin";
inline constexpr const char* kBtnLevel = "btnLevel";
inline constexpr const char* kBtnTitle = "btnTitle";
inline constexpr const char* kBtnRetry = "btnRetry";
inline constexpr const char* kBtnNext = "btnNext";
inline constexpr const char* kBtnPause = "btnPause";
inline constexpr const char* kBtnPauseClose = "btnPauseClose";
inline constexpr const char* kBtnMain = "btnMain";
inline constexpr const char* kBtnRestart = "btnRestart";
inline constexpr const char* kBtnRewind = "btnRewind";
inline constexpr const char* kBtnContinue = "btnContinue";
inline constexpr const char* kBtnYes = "btnYes";
inline constexpr const char* kBtnCancel = "btnCancel";
inline constexpr const char* kBtnClose = "btnClose";

// Labels of the panels (children of their slide-in part).
inline constexpr const char* kTipTitleLabel = "tiptitle";
inline constexpr const char* kTipCostLabel = "tipcosttip";
inline constexpr const char* kSkipTitleLabel = "skiptitle";
inline constexpr const char* kSkipTipLabel = "skiptip";
inline constexpr const char* kDisplayTitleLabel = "txtDisplayTipTitle";
inline constexpr const char* kDisplayContentLabel = "txtDisplayTipContent";
inline constexpr const char* kShopTitleLabel = "title";

// Messages of the slides' completions.
inline constexpr const char* kOnShowCompleted = "OnShowCompleted";
inline constexpr const char* kOnHideCompleted = "OnHideCompleted";
inline constexpr const char* kBuyClose = "buyClose";  // the argument of the coin shop's hide

// Every slide-in part calls back the panel (or the level controller) it belongs to.
inline constexpr std::array kMessageRoutes{
    shared_names::MessageRoute{kOnShowCompleted, shared_names::MessageRoute::To::Type, "MainScript"},
    shared_names::MessageRoute{kOnShowCompleted, shared_names::MessageRoute::To::Type, "PanelAskTip"},
    shared_names::MessageRoute{kOnHideCompleted, shared_names::MessageRoute::To::Type, "PanelAskTip"},
    shared_names::MessageRoute{kOnShowCompleted, shared_names::MessageRoute::To::Type, "PanelAskSkip"},
    shared_names::MessageRoute{kOnHideCompleted, shared_names::MessageRoute::To::Type, "PanelAskSkip"},
    shared_names::MessageRoute{kOnShowCompleted, shared_names::MessageRoute::To::Type, "PanelNotEnough"},
    shared_names::MessageRoute{kOnHideCompleted, shared_names::MessageRoute::To::Type, "PanelNotEnough"},
    shared_names::MessageRoute{kOnShowCompleted, shared_names::MessageRoute::To::Type, "PanelDisplayTip"},
    shared_names::MessageRoute{kOnHideCompleted, shared_names::MessageRoute::To::Type, "PanelDisplayTip"},
    shared_names::MessageRoute{kOnShowCompleted, shared_names::MessageRoute::To::Type, "PanelBuyCoin"},
    shared_names::MessageRoute{kOnHideCompleted, shared_names::MessageRoute::To::Type, "PanelBuyCoin"},
};

// Localisation keys.
namespace text {
inline constexpr const char* kBtnTitle = "btnTitle";
inline constexpr const char* kBtnRetry = "btnRetry";
inline constexpr const char* kAskTipTitle = "askTipTitle";
inline constexpr const char* kAskTipHit = "askTipHit";
inline constexpr const char* kAskSkipTitle = "askSkipTitle";
inline constexpr const char* kAskSkipHit = "askSkipHit";
inline constexpr const char* kBtnYes = "btnYes";
inline constexpr const char* kBtnCancel = "btnCancel";
inline constexpr const char* kNotEnoughTitle = "notEnoughTitle";
inline constexpr const char* kNotEnoughHit = "notEnoughHit";
inline constexpr const char* kBtnBuy = "btnBuy";
inline constexpr const char* kTipTitle = "tipTitle";
inline constexpr const char* kBtnClose = "btnClose";
inline constexpr const char* kTitleShop = "titleShop";
inline std::string levelTip(int n) { return shared_names::levelScene(n) + "tip"; }
// A level's instruction; levels without one keep the text of their scene.
inline std::string levelInstruction(int n) { return shared_names::levelScene(n) + "desc"; }
inline std::string priceDetail(int offer) { return "price" + std::to_string(offer) + "tip"; }
inline std::string price(int offer) { return "price" + std::to_string(offer); }
}  // namespace text

// Narration spoken at build time from the Spanish texts of the locale keys
// above ("level6desc", "level6tip"), into a clip named after its key
// (cmake/assets_audio.cmake names them the same way), so a clip always says
// what its panel shows.
inline std::string narrationOf(const std::string& key) { return "va/textos/" + key; }

}  // namespace game::flow_names
