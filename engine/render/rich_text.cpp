// Rich-text parsing: a style stack per tag kind, so a stray closing tag only
// undoes its own kind.
#include "engine/render/rich_text.h"

#include "engine/core/compat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>

namespace eng {
namespace {

// Splits text with simple tags into runs of one style each, decoded to code points.
// parseRichText() scans for tags and tries each on a copy of the Styler; a recognised tag closes
// the text before it under the old style, and any other stays as literal text. Malformed UTF-8
// turns into this replacement character instead of stopping the parse.
constexpr char32_t kReplacement = 0xFFFD;

constexpr std::array<std::pair<std::string_view, glm::vec4>, 16> kNamedColours{{
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"pink", {1, 0.753f, 0.796f, 1}},
}};

// Takes #rrggbb, #rrggbbaa or a colour name in any case, optionally in double quotes. "#ff8000"
// gives 1, 0.502, 0 with alpha 1.
std::optional<glm::vec4> parseColour(std::string_view v) {
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
            unsigned byte = 0;
            auto [ptr, ec] = std::from_chars(v.data() + 1 + i, v.data() + 3 + i, byte, 16);
            // Both digits must be consumed, so "#f_0000" is refused.
            if (ec != std::errc() || ptr != v.data() + 3 + i) return std::nullopt;
            c[static_cast<int>(i / 2)] = static_cast<float>(byte) / 255.0f;
        }
        return c;
    }
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    for (const auto& [name, colour] : kNamedColours) {
        if (name == lower) return colour;
    }
    return std::nullopt;
}

// The whole value must be a number above zero: "12px" is refused.
std::optional<float> parseSize(std::string_view v) {
    float size = 0;
    auto [ptr, ec] = fromChars(v.data(), v.data() + v.size(), size);
    if (ec != std::errc() || ptr != v.data() + v.size() || size <= 0) return std::nullopt;
    return size;
}

struct Styler {
    TextStyle base;
    std::vector<bool> bold;
    std::vector<glm::vec4> colours;
    std::vector<float> sizes;

    TextStyle current() const {
        TextStyle s = base;
        if (!bold.empty()) s.bold = true;
        // A tag's alpha scales the base alpha, so text faded as a whole stays faded: 0.5 on a base
        // of 0.5 gives 0.25. A size tag replaces the base size outright.
        if (!colours.empty()) s.colour = glm::vec4(glm::vec3(colours.back()), colours.back().a * base.colour.a);
        if (!sizes.empty()) s.size = sizes.back();
        return s;
    }

    // Applies a tag; false when it is not one we know (then it is literal text).
    bool apply(std::string_view tag) {
        if (tag == "b") return bold.push_back(true), true;
        if (tag == "/b") return pop(bold);
        if (tag == "/color") return pop(colours);
        if (tag == "/size") return pop(sizes);
        if (tag.rfind("color=", 0) == 0) {
            auto c = parseColour(tag.substr(6));
            return c ? (colours.push_back(*c), true) : false;
        }
        if (tag.rfind("size=", 0) == 0) {
            auto s = parseSize(tag.substr(5));
            return s ? (sizes.push_back(*s), true) : false;
        }
        return false;
    }

    // False on an empty stack, so a closing tag with nothing open is shown as text.
    template <class T>
    static bool pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }
};

bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.bold == b.bold && a.colour == b.colour && a.size == b.size;
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of bytes to follow; -1 marks a byte that
        // cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= s.size();
        if (extra < 0 || truncated) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9 the mask is 0x1F, leaving 3, and (3 << 6)
        // | 0x29 is 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : kReplacement);
        // After a bad sequence only one byte is skipped, so a valid character right behind it is
        // still read.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base, bool rich) {
    std::vector<TextRun> runs;
    Styler styler{base, {}, {}, {}};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const TextStyle style = styler.current();
        // A new run starts only when the style really changes, so redundant tags do not split the
        // text.
        if (runs.empty() || !sameStyle(runs.back().style, style)) runs.push_back({{}, style});
        runs.back().text += decodeUtf8(piece);
    };
    std::size_t start = 0;  // first character not yet appended
    std::size_t i = 0;
    while (rich && i < text.size()) {
        const std::size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            ++i;
            continue;
        }
        // A copy, because the text before the tag must still be appended in the old style.
        Styler next = styler;
        if (!next.apply(text.substr(i + 1, close - i - 1))) {
            // Only the '<' is passed over, so in "<<b>" the first one stays as text and the tag
            // after it still works.
            ++i;
            continue;
        }
        append(text.substr(start, i - start));
        styler = std::move(next);
        i = close + 1;
        start = i;
    }
    // Appends what follows the last tag, or the whole text as one run when rich is false. Empty
    // text gives no runs.
    append(text.substr(start));
    return runs;
}

}  // namespace eng
