// Text in the world.
#include "engine/render/components/text_mesh.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <array>
#include <utility>

namespace eng {

// Packs the component's fields into one text command when draws are collected, and skips empty
// text. Alignment is bound through its setter rather than as a plain field, so scene names pass
// through the parser before they reach the stored pair.
ENG_REGISTER(TextMesh)

void TextMesh::bind(Binder<TextMesh>& b) {
    b.field("text", &TextMesh::text)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("color", &TextMesh::color)
        .property("alignment", &TextMesh::setAlignment)
        .field("richText", &TextMesh::richText)
        .field("bold", &TextMesh::bold)
        .field("wrapWidth", &TextMesh::wrapWidth)
        .field("sortingOrder", &TextMesh::sortingOrder);
    bindSortingLayer(b);
}

std::optional<TextAlignment> parseTextAlignment(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, HAlign>, 3> columns{
        {{"Left", HAlign::Left}, {"Center", HAlign::Centre}, {"Right", HAlign::Right}}};
    constexpr std::array<std::pair<std::string_view, VAlign>, 3> rows{
        {{"Top", VAlign::Top}, {"Middle", VAlign::Middle}, {"Bottom", VAlign::Bottom}}};
    for (const auto& [columnName, h] : columns)
        if (name == columnName) return TextAlignment{h, VAlign::Middle};
    // Strips the row name and matches the rest against the columns: "TopLeft" leaves "Left". A row
    // alone, such as "Top", leaves nothing and so gives no alignment.
    for (const auto& [rowName, v] : rows) {
        if (!name.starts_with(rowName)) continue;
        for (const auto& [columnName, h] : columns)
            if (name.substr(rowName.size()) == columnName) return TextAlignment{h, v};
    }
    return std::nullopt;
}

void TextMesh::setAlignment(std::string name) {
    if (auto a = parseTextAlignment(name)) {
        alignment = *a;
        return;
    }
    logWarning("text alignment '{}' is unknown (use e.g. \"Center\", \"TopLeft\", \"MiddleRight\")", name);
}

// The command's text is a view of this component's string, so use it before that string changes or
// the component goes away.
TextDraw TextMesh::draw() const {
    TextDraw d;
    d.text = text;
    d.font = bold ? TextDraw::kBoldFont : TextDraw::kRegularFont;
    d.pixelSize = fontSize;
    d.colour = color.vec();
    d.hAlign = alignment.h;
    d.vAlign = alignment.v;
    // The command wraps in pixels, so world units are divided by units per pixel: 2 at 0.01 gives
    // 200. A characterSize of zero or less gives 0, which avoids the division and wraps only at
    // line breaks.
    d.wrapWidth = characterSize > 0 ? wrapWidth / characterSize : 0;
    d.richText = richText;
    d.model = transform().localToWorld();
    d.unitsPerPixel = characterSize;
    d.sort = {sortingLayer.value, sortingOrder};
    d.material = material;
    return d;
}

void TextMesh::collectDraws(DrawSink& sink) const {
    if (text.empty()) return;
    sink.drawText(draw());
}

}  // namespace eng
