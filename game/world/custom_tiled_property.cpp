// Reading a narration line from its scene record; unknown members are refused
// so that a misspelt "m_text" is told, not silently a line without text.
#include "game/world/custom_tiled_property.h"

#include "engine/core/component.h"

namespace game {

std::string CustomTiledProperty::fromRecord(const eng::FieldValue& v, CustomTiledProperty& out) {
    CustomTiledProperty line;
    for (std::size_t i = 0; i < v.keys.size() && i < v.list.size(); ++i) {
        const std::string& key = v.keys[i];
        const eng::FieldValue& m = v.list[i];
        std::string* into = key == "m_Text" ? &line.m_Text : key == "m_Audio" ? &line.m_Audio : nullptr;
        if (!into) return "unknown member '" + key + "' (a narration line has m_Text and m_Audio)";
        if (m.kind == eng::FieldValue::Kind::Null) continue;
        if (m.kind != eng::FieldValue::Kind::String) return "'" + key + "' must be a string";
        *into = m.text;
    }
    out = std::move(line);
    return {};
}

}  // namespace game
