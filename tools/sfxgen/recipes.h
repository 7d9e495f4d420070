// The game's sounds, one recipe per name. A recipe is a plain function that
// builds the raw sound; rendering levels it for its kind (effects leave room
// for eight at once, the music loop keeps its seam-free ends).
#pragma once

#include "tools/sfxgen/sound_buffer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sfx {

enum class SoundKind { Effect, Music };

struct Recipe {
    std::string name;
    SoundKind kind;
    double peak;  // full scale = 1
    Samples (*build)();
};

// Every sound the game plays, in a fixed order.
[[nodiscard]] const std::vector<Recipe>& recipes();
[[nodiscard]] const Recipe* findRecipe(std::string_view name);
// The finished sound, or nothing for a name with no recipe.
[[nodiscard]] std::optional<Samples> renderSound(std::string_view name);
[[nodiscard]] Samples renderRecipe(const Recipe& recipe);

// Peak levels: each effect stays under -12 dBFS, the music near -9 dBFS.
inline constexpr double kEffectPeakMax = 0.25;
inline constexpr double kMusicPeak = 0.35;

// The music, kept in its own file.
[[nodiscard]] Samples buildBackgroundMusic();

}  // namespace sfx
