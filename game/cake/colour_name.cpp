// Spanish capitals by hand: the two-byte UTF-8 letters of Spanish differ
// from their capitals by one bit of the second byte, and the rest is ASCII.
#include "game/cake/colour_name.h"

#include <array>
#include <cctype>

namespace game {

namespace {

constexpr unsigned char kUtf8Lead = 0xC3;  // á é í ó ú ü ñ and their capitals
constexpr unsigned char kLowerBit = 0x20;  // 0xA1 'á' <-> 0x81 'Á'

struct Letter {
    unsigned char second;  // the capital's second byte
    char plain;            // the capital without its accent
};
constexpr std::array kAccented{
    Letter{0x81, 'A'}, Letter{0x89, 'E'}, Letter{0x8D, 'I'}, Letter{0x93, 'O'},
    Letter{0x9A, 'U'}, Letter{0x9C, 'U'}, Letter{0x91, 'N'},
};

// Walks the name letter by letter: ASCII letters as themselves, the accented
// ones as their capital's second byte (0 for anything else of two bytes).
template <class OnAscii, class OnAccented>
void eachLetter(std::string_view name, OnAscii ascii, OnAccented accented) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == kUtf8Lead && i + 1 < name.size()) {
            const auto second = static_cast<unsigned char>(static_cast<unsigned char>(name[i + 1]) & ~kLowerBit);
            accented(second, name.substr(i, 2));
            ++i;
            continue;
        }
        ascii(c);
    }
}

const Letter* findAccented(unsigned char second) {
    for (const Letter& l : kAccented)
        if (l.second == second) return &l;
    return nullptr;
}

}  // namespace

std::string ColourName::upper(std::string_view name) {
    std::string out;
    eachLetter(
        name, [&](unsigned char c) { out += static_cast<char>(std::toupper(c)); },
        [&](unsigned char second, std::string_view raw) {
            if (!findAccented(second)) {
                out += raw;
                return;
            }
            out += static_cast<char>(kUtf8Lead);
            out += static_cast<char>(second);
        });
    return out;
}

std::string ColourName::clip(std::string_view name) {
    std::string out;
    eachLetter(
        name, [&](unsigned char c) { out += static_cast<char>(std::toupper(c)); },
        [&](unsigned char second, std::string_view raw) {
            const Letter* l = findAccented(second);
            out += l ? std::string(1, l->plain) : std::string(raw);
        });
    return out;
}

}  // namespace game
