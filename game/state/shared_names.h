// The names more than one of state/, flow/ and puzzles/ use: scenes, the
// objects that cross subsystems, every sound the game plays by name, and the
// messages one subsystem sends another. Written once, here; names that only
// one subsystem knows stay in its own names header.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game::shared_names {

// Scenes (loading matches them without regard to case).
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLevelMenu = "LevelMenu";
inline constexpr const char* kTutorial = "tutorial";
inline constexpr const char* kGame = "Game";
// The extra activities of the shop panel and the level menu's last page.
inline constexpr const char* kCake = "cake";
inline constexpr const char* kArchery = "archery";
// Numbered levels are "level1" to "level21".
inline constexpr std::string_view kLevelPrefix = "level";
inline std::string levelScene(int n) { return std::string(kLevelPrefix) + std::to_string(n); }

// Objects.
inline constexpr const char* kMusic = "music";  // the surviving sound pool
inline constexpr const char* kPanelTopBar = "PanelTopBar";

// Sounds, as "sound\" + name.
inline constexpr const char* kSoundFolder = "sound\\";
inline constexpr std::string_view kBackgroundMusicPrefix = "bg";  // only these are tracked as the music
inline constexpr const char* kMenuMusic = "bgmusic";
inline constexpr const char* kSfxPop = "pop";
inline constexpr const char* kSfxPush = "push";
inline constexpr const char* kSfxSelect = "select";
inline constexpr const char* kSfxWin = "win";
inline constexpr const char* kSfxLose = "gamelose";
inline constexpr const char* kSfxBrain = "brain";
inline constexpr const char* kSfxWalk = "walk";
inline constexpr const char* kSfxExplosion = "explosion";
inline constexpr const char* kSfxBreak = "break";
inline constexpr const char* kSfxPuke = "puke";
inline constexpr const char* kSfxKata = "kata";
inline constexpr const char* kSfxSaw = "saw";
inline constexpr const char* kSfxStar = "click_ok_pro";  // each star of a win, a little higher

// Messages by name.
inline constexpr const char* kMsgRefreshView = "refreshView";

// A message the code sends by name and who must answer it: every object of
// that name in a scene, or the object of every component of that type (a
// tween that calls back the object it was started from). Each names header
// lists the messages of its subsystem; the scene lint checks every route.
struct MessageRoute {
    enum class To { Object, Type };
    const char* message;
    To to;
    const char* receiver;  // an object's name or a component type's name
};

inline constexpr std::array kMessageRoutes{
    MessageRoute{kMsgRefreshView, MessageRoute::To::Object, kPanelTopBar},
};

}  // namespace game::shared_names
