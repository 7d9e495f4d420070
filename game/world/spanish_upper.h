// Upper case for the Spanish texts of the world levels, written in UTF-8:
// the ASCII letters and the accented vowels, ü and ñ (á becomes Á, ñ Ñ);
// every other byte is kept as it is.
#pragma once

#include <string>
#include <string_view>

namespace game {

std::string upperSpanish(std::string_view text);

}  // namespace game
