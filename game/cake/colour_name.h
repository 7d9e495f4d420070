// A palette colour's Spanish name as the cake level shows and speaks it:
// shown in capitals with its accents ("MARRÓN"), and spoken from the clip
// named in capitals without them ("va/MARRON"), since clip names are file
// names.
#pragma once

#include <string>
#include <string_view>

namespace game {

class ColourName final {
public:
    // Capitals, accented Spanish letters included ("marrón" -> "MARRÓN").
    static std::string upper(std::string_view name);
    // Capitals without accents or the diaeresis ("Marrón" -> "MARRON"), the
    // tilde of Ñ kept off too ("ñandú" -> "NANDU").
    static std::string clip(std::string_view name);
};

}  // namespace game
