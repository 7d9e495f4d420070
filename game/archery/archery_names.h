// The names the bow-and-arrow game shares with its scene and its texts:
// objects the code finds or makes by name, the four bow sounds, and the
// locale keys of the texts the code writes (the scene's own labels are
// written in the scene).
#pragma once

namespace game::archery_names {

// Objects.
inline constexpr const char* kArrow = "arrow";    // the arrow on the bow or in flight
inline constexpr const char* kTarget = "target";  // what scores
inline constexpr const char* kCatcher = "Cube";   // the boxes round the field
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kHitText = "rt";     // points over the target
inline constexpr const char* kBonusText = "rt1";  // "Bonus arrow" over the bow

// Sounds, as "sound\" + name (built by the sound recipes).
inline constexpr const char* kSoundStringPull = "sound\\bow_string_pull";
inline constexpr const char* kSoundStringRelease = "sound\\bow_string_release";
inline constexpr const char* kSoundArrowSwoosh = "sound\\arrow_swoosh";
inline constexpr const char* kSoundTargetHit = "sound\\arrow_target_hit";

// The string's material, by resource path.
inline constexpr const char* kStringMaterial = "Materials/bowStringMaterial";

// Locale keys. Numbers are written after (or between) these pieces.
inline constexpr const char* kTextArrows = "archery/arrows";               // "Arrows: " + n
inline constexpr const char* kTextScore = "archery/score";                 // "Score: " + n
inline constexpr const char* kTextEndScore = "archery/endscore";           // ... + n + kTextEndScoreTail
inline constexpr const char* kTextEndScoreTail = "archery/endscore_tail";  // " points."
inline constexpr const char* kTextHiscore = "archery/hiscore";             // ... + n + kTextPoints
inline constexpr const char* kTextYourScore = "archery/yourscore";         // ... + n + kTextPoints
inline constexpr const char* kTextPoints = "archery/points";               // " points"
inline constexpr const char* kTextBonus = "archery/bonus";                 // "Bonus arrow"

}  // namespace game::archery_names
