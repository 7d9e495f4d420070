// The names the world scenes, their templates and the world code share:
// scenes told apart by name, the HUD objects, the general's and the horse's
// objects, tags and animations. Written once, here.
#pragma once

namespace game::world_names {

// World scenes.
inline constexpr const char* kLevel1 = "level1";
inline constexpr const char* kLevel2 = "level2";
inline constexpr const char* kLevel3 = "level3";

// The HUD, under the level UI's "GameUI".
inline constexpr const char* kBtnFood = "btn_food";
inline constexpr const char* kBtnFire = "btn_fire";
inline constexpr const char* kBtnCall = "btn_call";
inline constexpr const char* kHudMissionsLeft = "HUD_missionsLeft";
inline constexpr const char* kPanelToppings = "panel_toppings";
inline constexpr const char* kPanelFire = "panel_fire";
inline constexpr const char* kPanelCannon = "panel_cannon";
inline constexpr const char* kPanelQuest = "panel_quest";
inline constexpr const char* kClickTrap = "click_trap";
inline constexpr const char* kBonfirePreview = "bonfire_preview";

// The general and his horse.
inline constexpr const char* kZorvGo = "zorv_go";
inline constexpr const char* kZorvOffset = "zorv_offset";
inline constexpr const char* kSpineZorv = "spine_zorv";
inline constexpr const char* kHorseGroundCheck = "HorseGroundCheck";
inline constexpr const char* kMarkerX = "x";
inline constexpr const char* kBtnRide = "btn_ride";
inline constexpr const char* kBoneRider = "rider";

// The timer a soldier follows the general by, on the soldier's object: a
// called soldier has one pending until the call runs out.
inline constexpr const char* kFollowTimer = "follow";

// Tags.
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagNpc = "NPC";
inline constexpr const char* kTagCannon = "Cannon";

// Animations of the general (track 0).
namespace anim {
inline constexpr const char* kIdle = "idle";
inline constexpr const char* kIdle2 = "idle2";
inline constexpr const char* kWalk = "walk";
inline constexpr const char* kRun = "run";
inline constexpr const char* kWalkUnsafe = "walk_unsafe";
inline constexpr const char* kWalkTired = "walk_tired";
inline constexpr const char* kIdleTired = "idle_tired";
inline constexpr const char* kHorseIdle = "horse_idle";
inline constexpr const char* kHorseWalk = "horse_walk";
}  // namespace anim

// Sounds.
inline constexpr const char* kSfxHorse1 = "horse_c1";
inline constexpr const char* kSfxHorse2 = "horse_c2";

}  // namespace game::world_names
