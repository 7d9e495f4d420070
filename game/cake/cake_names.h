// The names the cake-decorating scene and its code share: the objects looked
// up by name, the bowls' ids, the skeletons' bones, slots and animations,
// the narration clips and the praise texts. Sounds the rest of the game
// plays too are in game/state/shared_names.h.
#pragma once

#include <string>
#include <string_view>

namespace game::cake_names {

// Objects.
inline constexpr const char* kPetClone = "pet_clone";
inline constexpr const char* kArrow = "arrow";
inline constexpr const char* kColorText = "color_text";
inline constexpr const char* kTortaClick = "torta_click";

// What the ButtonEffect beside a BowlLogic says it is.
inline constexpr std::string_view kIdBowl = "bowl";
inline constexpr std::string_view kIdTorta = "torta";

// Rosalba's skeleton.
inline constexpr const char* kBonePet = "PET";
inline constexpr const char* kSlotGorro = "gorro";
inline constexpr const char* kAttachmentGorro = "gorro";
inline constexpr const char* kSlotTorso = "torso";
inline constexpr const char* kAttachmentApron = "torso_delantal";
inline constexpr const char* kSlotCream = "cream";  // also on the cake's skeleton

// Animations.
inline constexpr const char* kAnimIdle = "idle";
inline constexpr const char* kAnimNope = "nope";
inline constexpr const char* kAnimWalk = "overlay_walk";
inline constexpr const char* kAnimPick = "idle_mesa_pick";
inline constexpr const char* kAnimHold = "idle_mesa_hold";
inline constexpr const char* kAnimHidePet = "hide_pet_test";
inline constexpr const char* kAnimTableStart = "mesa_clone_start";
inline constexpr const char* kAnimLayerPrefix = "mesa_clone_add";
inline constexpr const char* kSlotLayerPrefix = "torta/relleno";

// Layer 1 has no number: "mesa_clone_add", then "mesa_clone_add2" to 4;
// the slots the same way ("torta/relleno", "torta/relleno2"...).
inline std::string layerAnimation(int layer) {
    return layer <= 1 ? kAnimLayerPrefix : kAnimLayerPrefix + std::to_string(layer);
}
inline std::string layerSlot(int layer) {
    return layer <= 1 ? kSlotLayerPrefix : kSlotLayerPrefix + std::to_string(layer);
}

// Narration, under the sound folder; a colour's clip is "va/" + its name in
// capitals without accents ("va/ROJO").
inline constexpr const char* kNarrationFolder = "va/";
inline constexpr const char* kClipChooseCream = "va/elegimos_crema";
inline constexpr const char* kClipDecorate = "va/decorar";
inline constexpr const char* kClipTitle = "va/rosalba_torta";

// Sounds.
inline constexpr const char* kSfxClickBad = "click_bad";

// The praise panel.
inline constexpr const char* kBrainTitle = "TRABAJAMOS...";
inline constexpr const char* kSkillInstructions = "Comprensión de consignas";
inline constexpr const char* kSkillColours = "Identificación de colores";
inline constexpr const char* kSkillCreativity = "Creatividad";

}  // namespace game::cake_names
