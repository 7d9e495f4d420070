// Names the environment's components share with their scenes, materials and
// shaders: resource paths, shader properties and keywords.
#pragma once

namespace game::environment_names {

// Foliage.
inline constexpr const char* kFoliageMaterial = "Materials/Foliage";
// The names with a leading underscore are shader properties. They are matched as text, so a change
// here needs the same change in the shader and its materials.
inline constexpr const char* kFoliageShake = "_FoliageShake";
inline constexpr const char* kFoliageZoneApplicationAndTime = "_FoliageZoneApplicationAndTime";
inline constexpr const char* kFoliageRotation = "_FoliageRotation";
inline constexpr const char* kFoliageTransformRotation = "_FoliageTransformRotation";

// Ambient occlusion.
inline constexpr const char* kLbaoMaterial = "Materials/LBAO";
// The upper-case names are keywords: they are switched on or off and carry no value, unlike the
// properties below.
inline constexpr const char* kLbaoDebugOn = "LBAO_DEBUG_ON";
inline constexpr const char* kLbaoBlurOn = "LBAO_BLUR_ON";
inline constexpr const char* kLbaoDirectional = "LBAO_DIRECTIONAL";
inline constexpr const char* kThreshold = "_Threshold";
inline constexpr const char* kSamples = "_Samples";
inline constexpr const char* kRadius = "_Radius";
inline constexpr const char* kIntensity = "_Intensity";
inline constexpr const char* kLumaProtect = "_LumaProtect";
inline constexpr const char* kBlurSpread = "_BlurSpread";
inline constexpr const char* kDirection = "_Direction";
inline constexpr const char* kBlurTex = "_BlurTex";

// Small behaviours.
inline constexpr const char* kToyBox = "toybox";
// A plain `const char*`, like the others: `==` between two of these compares addresses, so compare
// the text through a string type.
inline constexpr const char* kMoveToBag = "MoveToBag";

}  // namespace game::environment_names
