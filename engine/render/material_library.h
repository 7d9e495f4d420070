// Materials by resource path ("Materials/bowStringMaterial"): a small JSON
// file under the asset tree names the shader, the blend, the properties and
// the keywords. A material is read once per path and shared; a missing or
// malformed file gives none and one log line, and the caller keeps drawing
// with its plain material.
#pragma once

#include "engine/render/material.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Resources;

class MaterialLibrary final {
public:
    // "Materials/x" reads Materials/x.json (or the name as it stands).
    static std::shared_ptr<const Material> load(Resources& resources, std::string_view path);
    // The material a file's text describes, or none with `error` naming the
    // place ("\"blend\": expected one of Alpha, Additive, Multiply, Opaque").
    static std::shared_ptr<Material> parse(std::string_view text, std::string& error);
};

}  // namespace eng
