// The names the menus share with their scenes: buttons, toggles and objects
// looked up at run time. Written once, here; scenes and sounds are in
// game/state/shared_names.h.
#pragma once

namespace game::menu {

// Main menu buttons and toggles.
inline constexpr const char* kBtnStart = "btnStart";
inline constexpr const char* kBtnLow = "btnLow";
inline constexpr const char* kBtnHigh = "btnHigh";
inline constexpr const char* kBtnTutorial = "btnTutorial";
inline constexpr const char* kBtnShop = "btnShop";
inline constexpr const char* kBtnShopClose = "btnShopClose";
inline constexpr const char* kBtnGC = "btnGC";
inline constexpr const char* kBtnMore = "btnMore";
inline constexpr const char* kBtnReview = "btnReview";
inline constexpr const char* kBtnCake = "btnCake";
inline constexpr const char* kBtnArchery = "btnArchery";
inline constexpr const char* kToggleMusic = "ToggleMusic";
inline constexpr const char* kToggleSfx = "ToggleSfx";
inline constexpr const char* kCanvas = "Canvas";

// Level menu objects.
inline constexpr const char* kMainContainer = "mainContainer";
inline constexpr const char* kBackground = "bg";
inline constexpr const char* kHiddenLevelButton = "btnLevel0";
inline constexpr const char* kDotPrefix = "dot_";
inline constexpr const char* kBtnLeft = "btnLeft";
inline constexpr const char* kBtnRight = "btnRight";
inline constexpr const char* kStarPrefix = "star";
inline constexpr const char* kLock = "lock";
inline constexpr const char* kThumbPrefix = "game_thumb";

}  // namespace game::menu
