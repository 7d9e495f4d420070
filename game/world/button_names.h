// Names the world buttons share with their scenes: the ids that pick what a
// click does, the sounds and animations of the feedback, and the objects the
// buttons look for.
#pragma once

namespace game::button_names {

// Ids of HUD buttons (screen press and release).
inline constexpr const char* kClickTrap = "click_trap";
inline constexpr const char* kQuestHud = "btn_quest";
inline constexpr const char* kFood = "food";
inline constexpr const char* kCall = "call";
inline constexpr const char* kCannon = "cannon";
inline constexpr const char* kFire = "fire";
// Ids of world buttons (collider press and release).
inline constexpr const char* kQuest = "quest";
inline constexpr const char* kQuestClose = "quest_close";
inline constexpr const char* kQuestAccept = "quest_accept";
inline constexpr const char* kQuestFinish = "quest_finish";
inline constexpr const char* kQuestItem = "quest_item";
inline constexpr const char* kMula = "mula";
inline constexpr const char* kQuestTree = "quest_tree";
inline constexpr const char* kAttack = "attack";
inline constexpr const char* kRide = "ride";

// The world level controller's operations the ids call (those of later
// missions, supplies and attacks are called only when the controller has them).
inline constexpr const char* kOpCloseHud = "CloseHUD";
inline constexpr const char* kOpToggleQuestHud = "ToggleQuestHUD";
inline constexpr const char* kOpToggleFood = "ToggleFood";
inline constexpr const char* kOpCallNpc = "CallNPC";
inline constexpr const char* kOpToggleCannon = "ToggleCannon";
inline constexpr const char* kOpToggleFire = "ToggleFire";
inline constexpr const char* kOpAddFood = "AddFood";
inline constexpr const char* kOpAddQuestItem = "AddQuestItem";
inline constexpr const char* kOpAttackNpc = "AttackNPC";
inline constexpr const char* kOpCallOut = "CallOut";
inline constexpr const char* kOpToggleRiding = "ToggleRiding";

// What the general says when asked for food on horseback.
inline constexpr const char* kOnHorse = "Estoy en caballo!";
inline constexpr const char* kGetDownFirst = "Necesito bajar primero!";

// Sounds, under the sound folder.
inline constexpr const char* kSfxDrag = "drag";
inline constexpr const char* kSfxDragStop = "drag_stop";
inline constexpr const char* kSfxClickOk = "click_ok_pro";
inline constexpr const char* kSfxClickBad = "click_bad";
inline constexpr const char* kSfxWoodPrefix = "bullet_impact_wood_light_0";

// Animations of the level's main character and the general.
inline constexpr const char* kAnimNope = "nope";
inline constexpr const char* kAnimIdle = "idle";
inline constexpr const char* kAnimChop = "fire_axe_quick";
inline constexpr int kChopTrack = 2;

// Objects.
inline constexpr const char* kGameUi = "GameUI";
inline constexpr const char* kPanelTask = "PanelTask";
inline constexpr const char* kWoodParticle = "WoodParticle";
// Component types of later work, looked up by name so the button needs no header of theirs.
inline constexpr const char* kSoldierType = "NPC";
inline constexpr const char* kDraggableType = "DraggableUI";

}  // namespace game::button_names
