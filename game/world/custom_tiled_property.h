// One narration line of the world levels: the text shown as a subtitle and
// the voice clip spoken with it. Scenes write it as a record,
// {"m_Text": "...", "m_Audio": "va/world/..."}; a line may have no clip.
#pragma once

#include "engine/core/type_info.h"

#include <string>

namespace game {

struct CustomTiledProperty {
    std::string m_Text;
    std::string m_Audio;  // a clip name under the sound folder, or empty

    static std::string fromRecord(const eng::FieldValue& v, CustomTiledProperty& out);
};

}  // namespace game
