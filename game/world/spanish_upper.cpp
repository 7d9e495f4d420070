// Spanish upper case over UTF-8. The lower-case letters á é í ó ú ü ñ are the
// two bytes C3 A0..BF; their capitals are C3 80..9F, 0x20 below (÷ at C3 B7
// has no capital and is left alone).
#include "game/world/spanish_upper.h"

namespace game {

namespace {
constexpr unsigned char kLatin1Lead = 0xC3;
constexpr unsigned char kLowerFirst = 0xA0;
constexpr unsigned char kLowerLast = 0xBF;
constexpr unsigned char kDivisionSign = 0xB7;
constexpr unsigned char kYDiaeresis = 0xBF;  // ÿ: its capital is elsewhere
constexpr unsigned char kCaseShift = 0x20;
}  // namespace

std::string upperSpanish(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = char(c - kCaseShift);
        } else if (c == kLatin1Lead && i + 1 < out.size()) {
            auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= kLowerFirst && next <= kLowerLast && next != kDivisionSign && next != kYDiaeresis)
                out[i + 1] = char(next - kCaseShift);
            ++i;
        }
    }
    return out;
}

}  // namespace game
