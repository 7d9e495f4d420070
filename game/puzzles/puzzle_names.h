// The names the puzzle scenes and the puzzle code share: objects looked up
// by name, messages sent by name and animation triggers; sounds are in
// game/state/shared_names.h.
#pragma once

#include "game/state/shared_names.h"

#include <array>

namespace game::puzzle_names {

// Objects.
inline constexpr const char* kGameContainer = "gameContainer";
inline constexpr const char* kBread = "bread";
inline constexpr const char* kExplode = "explode";
inline constexpr const char* kDoorClosed = "door1";
inline constexpr const char* kDoorOpen = "door2";
inline constexpr const char* kMouseIdle = "mouseidle";
inline constexpr const char* kSawTurningBack = "doorl";  // the one saw28 that turns the other way
inline constexpr const char* kGirlWalk = "girlwalk";     // level 7: the walking girl's legs

// What enters the goal trigger.
inline constexpr const char* kMouse = "mouse";
inline constexpr const char* kHole = "hole";
inline constexpr const char* kHoleCover = "holecover";
inline constexpr const char* kBreadCollider = "breadcollider";
inline constexpr const char* kSawLeft = "lopen";
inline constexpr const char* kSawRight = "ropen";
inline constexpr const char* kTagGame = "game";

// Messages by name.
inline constexpr const char* kMsgMouseHitBread = "mouseHitBread";
inline constexpr const char* kMsgDropInHole = "dropInHole";
inline constexpr const char* kMsgDropOnCover = "dropOnCover";
inline constexpr const char* kMsgSawed = "sawed";
inline constexpr const char* kMsgM1Over = "m1over";
inline constexpr const char* kMsgMoveH = "moveh";
inline constexpr const char* kMsgPlayMove = "playmove";
inline constexpr const char* kMsgCupMove1 = "cupmove1";
inline constexpr const char* kMsgShake = "shake";
inline constexpr const char* kMsgHandOut = "handout";
inline constexpr const char* kMsgOver = "over";
// The explosion's animation trigger.
inline constexpr const char* kTriggerPlay = "play";
// The walking girl's animation trigger when she takes the bread.
inline constexpr const char* kTriggerPickup = "pickup";

// What the goal trigger tells the scene's controller on kGameContainer: in
// the level numbered `level`, when `entering` enters it.
struct TriggerTell {
    int level;
    const char* entering;
    const char* message;
};
inline constexpr std::array kTriggerTells{
    TriggerTell{2, kMouse, kMsgMouseHitBread}, TriggerTell{14, kBread, kMsgMouseHitBread},
    TriggerTell{16, kHole, kMsgDropInHole},    TriggerTell{16, kHoleCover, kMsgDropOnCover},
    TriggerTell{21, kSawLeft, kMsgSawed},      TriggerTell{21, kSawRight, kMsgSawed},
};

// The other messages of the puzzles (the trigger's are checked from its table).
inline constexpr std::array kMessageRoutes{
    shared_names::MessageRoute{kTriggerPlay, shared_names::MessageRoute::To::Object, kExplode},
    shared_names::MessageRoute{kMsgM1Over, shared_names::MessageRoute::To::Type, "Level6"},
    shared_names::MessageRoute{kMsgMoveH, shared_names::MessageRoute::To::Type, "Level6"},
    shared_names::MessageRoute{kMsgPlayMove, shared_names::MessageRoute::To::Type, "Level10"},
    shared_names::MessageRoute{kMsgCupMove1, shared_names::MessageRoute::To::Type, "Level10"},
    // The shake detector tells every component of its own object.
    shared_names::MessageRoute{kMsgShake, shared_names::MessageRoute::To::Type, "Level8"},
    shared_names::MessageRoute{kMsgHandOut, shared_names::MessageRoute::To::Type, "Level9"},
    shared_names::MessageRoute{kMsgOver, shared_names::MessageRoute::To::Type, "Level9"},
};

}  // namespace game::puzzle_names
