// Text layout. Lines break at '\n' and, with a wrap width, at the last space
// that keeps the line inside it; a single word longer than the width overflows.
#include "engine/render/text_layout.h"

#include "engine/render/rich_text.h"

#include <cmath>

namespace eng {
namespace {

// Turns one text draw into glyph rectangles placed relative to the anchor, in two passes.
// layoutText hands the parsed runs to Builder::add, which appends items at a running pen position
// and breaks lines on the way; finish then measures the lines and places their items. Placing has
// to wait, because a later run with a larger size can still raise a line's ascent, and alignment
// needs the final widths. Until then an item's x counts from the start of its own line.
constexpr char32_t kSpace = U' ';
constexpr char32_t kMissingGlyph = U'?';
constexpr float kMissingFontBoxWidth = 0.55f;  // of the pixel size
constexpr float kMissingFontBoxHeight = 0.7f;

// One character of a line. glyph points into the atlas, so that entry must stay in place until
// place() has read it; it is null when there is no face.
struct Item {
    char32_t cp;
    int face;
    int size;
    glm::vec4 colour;
    const GlyphAtlas::Glyph* glyph;
    int x;
};

struct Line {
    std::vector<Item> items;
    int width = 0;
    int ascent = 0;
    int lineSkip = 0;
};

class Builder {
public:
    Builder(const TextDraw& text, FontLibrary& fonts, GlyphAtlas& atlas) : text_(text), fonts_(fonts), atlas_(atlas) {
        baseFace_ = fonts.face(text.font);
        baseSize_ = std::max(1, static_cast<int>(std::lround(text.pixelSize)));
        // Starting with one line keeps lines_.back() valid for the first glyph, and gives an empty
        // text the height of one line.
        lines_.emplace_back();
    }

    // pen_ and the current line carry over from run to run, so a word that changes style halfway
    // still wraps as a whole.
    void add(const TextRun& run) {
        const int face = run.style.bold ? fonts_.bold(baseFace_) : baseFace_;
        const int size = std::max(1, static_cast<int>(std::lround(run.style.size)));
        for (char32_t cp : run.text) {
            if (cp == U'\n') {
                lines_.emplace_back();
                pen_ = 0;
                continue;
            }
            if (cp == U'\r') continue;
            if (cp == U'\t') cp = kSpace;
            addGlyph(cp, face, size, run.style.colour);
        }
    }

    TextLayoutResult finish() {
        TextLayoutResult result;
        int top = 0;
        for (Line& line : lines_) measure(line);
        for (const Line& line : lines_) result.size.x = std::max(result.size.x, static_cast<float>(line.width));
        // Rounded line by line, as lineTop is below, so the total agrees with the placed lines: a
        // skip of 23 at spacing 1.5 is 34.5, which gives 35 a line and 70 for two, not 69.
        for (const Line& line : lines_) top += static_cast<int>(std::lround(line.lineSkip * text_.lineSpacing));
        result.size.y = static_cast<float>(top);
        result.lines = static_cast<int>(lines_.size());
        const float blockY = text_.vAlign == VAlign::Top      ? 0.0f
                             : text_.vAlign == VAlign::Middle ? -std::round(result.size.y * 0.5f)
                                                              : -result.size.y;
        float lineTop = blockY;
        for (const Line& line : lines_) {
            const float lineX = text_.hAlign == HAlign::Left     ? 0.0f
                                : text_.hAlign == HAlign::Centre ? -std::round(line.width * 0.5f)
                                                                 : -static_cast<float>(line.width);
            for (const Item& item : line.items) place(item, line, lineX, lineTop, result);
            lineTop += std::round(line.lineSkip * text_.lineSpacing);
        }
        return result;
    }

private:
    void addGlyph(char32_t cp, int face, int size, glm::vec4 colour) {
        const GlyphAtlas::Glyph* g = face >= 0 ? &atlas_.glyph(face, size, cp) : nullptr;
        if (g != nullptr && !g->provided) g = &atlas_.glyph(face, size, kMissingGlyph);
        Line& line = lines_.back();
        int x = pen_;
        if (!line.items.empty() && g != nullptr) {
            const Item& prev = line.items.back();
            // Kerning needs two neighbours of the same face and size; otherwise the glyph starts
            // exactly at the pen.
            if (prev.face == face && prev.size == size) x += fonts_.kerning(face, size, prev.cp, cp);
        }
        const int advance = g != nullptr ? g->advance : static_cast<int>(std::lround(size * kMissingFontBoxWidth));
        line.items.push_back({cp, face, size, colour, g, x});
        pen_ = x + advance;
        // A space may hang past the width without wrapping. wrap() relies on this: with a space as
        // last item, its items[space] would lie past the end.
        if (text_.wrapWidth > 0 && cp != kSpace && pen_ > text_.wrapWidth) wrap();
    }

    // Moves the word that crossed the wrap width to a new line.
    void wrap() {
        Line& line = lines_.back();
        std::size_t space = line.items.size();
        while (space > 0 && line.items[space - 1].cp != kSpace) --space;
        if (space == 0) return;
        Line next;
        // With a wrap width of 100, a word that starts at 70 and ends at 110 shifts by 70: it now
        // starts at 0 and the pen stands at 40. The space before it stays on the old line.
        const int shift = line.items[space].x;
        for (std::size_t i = space; i < line.items.size(); ++i) {
            Item moved = line.items[i];
            moved.x -= shift;
            next.items.push_back(moved);
        }
        line.items.resize(space);
        pen_ -= shift;
        lines_.push_back(std::move(next));
    }

    int advanceOf(const Item& item) const {
        return item.glyph != nullptr ? item.glyph->advance
                                     : static_cast<int>(std::lround(item.size * kMissingFontBoxWidth));
    }

    void measure(Line& line) {
        const FontLibrary::Metrics base = fonts_.metrics(baseFace_, baseSize_);
        line.ascent = base.ascent;
        line.lineSkip = base.lineSkip;
        // An empty line keeps the base font's height. Otherwise the items alone decide, so a line
        // of small text is lower than the base size would make it.
        if (!line.items.empty()) {
            line.ascent = 0;
            line.lineSkip = 0;
        }
        for (const Item& item : line.items) {
            const FontLibrary::Metrics m = fonts_.metrics(item.face, item.size);
            line.ascent = std::max(line.ascent, m.ascent);
            line.lineSkip = std::max(line.lineSkip, m.lineSkip);
        }
        line.width = 0;
        for (const Item& item : line.items) {
            // Trailing spaces add no width, so centred and right-aligned lines are aligned by
            // their last other character.
            if (item.cp != kSpace) line.width = item.x + advanceOf(item);
        }
    }

    void place(const Item& item, const Line& line, float lineX, float lineTop, TextLayoutResult& out) {
        // Puts mixed sizes on one baseline: an item with ascent 20 on a line with ascent 30 moves
        // down by 10.
        const float ascentGap = static_cast<float>(line.ascent - fonts_.metrics(item.face, item.size).ascent);
        if (item.glyph == nullptr) {
            if (item.cp == kSpace) return;
            // No font at all: a box per character keeps the layout visible.
            const glm::vec2 box(std::round(item.size * kMissingFontBoxWidth * 0.8f),
                                std::round(item.size * kMissingFontBoxHeight));
            // The box stands on the baseline. At size 20 it is 9 by 14 with an advance of 11,
            // which leaves a gap of 2 pixels.
            out.glyphs.push_back({{lineX + item.x, lineTop + line.ascent - box.y}, box, atlas_.whiteUv(), item.colour});
            return;
        }
        const GlyphAtlas::Glyph& g = *item.glyph;
        if (g.width == 0 || g.height == 0) return;
        out.glyphs.push_back({{lineX + item.x + g.offsetX, lineTop + ascentGap + g.offsetY},
                              {g.width, g.height},
                              g.uvRect,
                              item.colour});
    }

    const TextDraw& text_;
    FontLibrary& fonts_;
    GlyphAtlas& atlas_;
    int baseFace_ = -1;
    int baseSize_ = 1;
    int pen_ = 0;
    std::vector<Line> lines_;
};

}  // namespace

TextLayoutResult layoutText(const TextDraw& text, FontLibrary& fonts, GlyphAtlas& atlas) {
    Builder builder(text, fonts, atlas);
    const TextStyle base{false, text.colour, text.pixelSize};
    for (const TextRun& run : parseRichText(text.text, base, text.richText)) builder.add(run);
    return builder.finish();
}

}  // namespace eng
