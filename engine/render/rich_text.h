// The rich-text subset of on-screen texts: <b>, <color=#RRGGBB[AA]> or
// <color=name>, <size=N>. Tags nest; anything that is not a well-formed
// known tag is shown as written.
#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct TextStyle {
    bool bold = false;
    glm::vec4 colour{1.0f};
    float size = 32.0f;
};

struct TextRun {
    std::u32string text;
    TextStyle style;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base, bool rich = true);

}  // namespace eng
