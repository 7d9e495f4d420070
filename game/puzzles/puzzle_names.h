// The names the puzzle scenes and the puzzle code share: objects looked up
// by name, messages sent by the goal trigger, animation triggers and sounds.
#pragma once

namespace game::puzzle_names {

// Objects.
inline constexpr const char* kGameContainer = "gameContainer";
inline constexpr const char* kBread = "bread";
inline constexpr const char* kExplode = "explode";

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
// The explosion's animation trigger.
inline constexpr const char* kTriggerPlay = "play";

// Sounds.
inline constexpr const char* kSfxSelect = "select";
inline constexpr const char* kSfxExplosion = "explosion";
inline constexpr const char* kSfxBreak = "break";
inline constexpr const char* kSfxPuke = "puke";

}  // namespace game::puzzle_names
