// Reading material files. The format, every key optional:
//   {"shader": "solid", "blend": "Alpha", "color": "#5B3A1E",
//    "properties": {"_Glossiness": 0.5, "_Tint": "#FFFFFF80", "_Offset": [0, 1, 0, 0]},
//    "keywords": ["WIND_ON"]}
// A property's value is a number (float), a colour as "#RRGGBB[AA]", or a
// vector of up to four numbers. Unknown keys are refused, so a misspelt
// "colour" shows in the log instead of a silently white string.
#include "engine/render/material_library.h"

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/services/json_reader.h"

#include <array>
#include <stdexcept>

namespace eng {
namespace {

using json = json_reader::Json;

// Carries a refusal from the helpers below up to parse(), which turns it into the error text.
struct MaterialError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr std::array<std::pair<const char*, BlendMode>, 4> kBlends{{
    {"Alpha", BlendMode::Alpha},
    {"Additive", BlendMode::Additive},
    {"Multiply", BlendMode::Multiply},
    {"Opaque", BlendMode::Opaque},
}};

// Names match exactly, case included, so "alpha" is refused. A value that is not a string falls
// through to the same error.
BlendMode blendOf(const json& v) {
    if (v.is_string())
        for (const auto& [name, mode] : kBlends)
            if (v.get<std::string>() == name) return mode;
    throw MaterialError("\"blend\": expected one of Alpha, Additive, Multiply, Opaque");
}

// The caller passes the place in the file as where, so the message names the key at fault.
glm::vec4 colourOf(const json& v, const std::string& where) {
    if (v.is_string())
        if (auto c = Color::fromHex(v.get<std::string>())) return c->vec();
    throw MaterialError(where + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

// The JSON type alone picks the kind of property; the name plays no part. Whole numbers are stored
// as floats too: 3 becomes 3.0, which getInt() still reads as 3. An empty list or one of more than
// four entries is refused.
void setProperty(Material& m, const std::string& name, const json& v) {
    const std::string where = "\"properties\"." + name;
    float f = 0;
    if (v.is_number()) {
        if (!json_reader::toFloat(v, f)) throw MaterialError(where + ": the number is out of range");
        m.setFloat(name, f);
    } else if (v.is_string()) {
        m.setColour(name, colourOf(v, where));
    } else if (v.is_array() && !v.empty() && v.size() <= 4) {
        // Components not given stay 0: [0.5, 2] becomes (0.5, 2, 0, 0).
        glm::vec4 out(0);
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!json_reader::toFloat(v[i], f)) throw MaterialError(where + ": expected numbers");
            out[int(i)] = f;
        }
        m.setVector(name, out);
    } else {
        throw MaterialError(where + ": expected a number, a colour or up to four numbers");
    }
}

// Changes go straight into m, so a throw leaves it half filled; parse() then drops the material
// instead of returning it.
void read(const json& doc, Material& m) {
    if (!doc.is_object()) throw MaterialError("expected an object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        // Any value is accepted here, which gives files a place for notes although other unknown
        // keys are refused.
        if (key == "comment") continue;
        if (key == "shader") {
            if (!v.is_string() || v.get<std::string>().empty())
                throw MaterialError("\"shader\": expected a shader name");
            m.setShader(v.get<std::string>());
        } else if (key == "blend") {
            m.setBlend(blendOf(v));
        } else if (key == "color") {
            // This writes the same property as "_Color" under "properties". If a file has both,
            // the one visited later wins.
            m.setColour(colourOf(v, "\"color\""));
        } else if (key == "properties") {
            if (!v.is_object()) throw MaterialError("\"properties\": expected an object");
            for (auto p = v.begin(); p != v.end(); ++p) setProperty(m, p.key(), p.value());
        } else if (key == "keywords") {
            if (!v.is_array()) throw MaterialError("\"keywords\": expected a list of names");
            for (const json& k : v) {
                if (!k.is_string()) throw MaterialError("\"keywords\": expected a list of names");
                // A keyword listed twice is kept once.
                m.enableKeyword(k.get<std::string>());
            }
        } else {
            throw MaterialError("unknown key \"" + key + "\"");
        }
    }
}

}  // namespace

// Reading starts from a default material, so keys left out keep the sprite shader, alpha blending
// and no properties. Only MaterialError is caught, so the helpers check a value's type before they
// call get().
std::shared_ptr<Material> MaterialLibrary::parse(std::string_view text, std::string& error) {
    auto doc = json_reader::parse(text, error);
    if (!doc) return nullptr;
    auto m = std::make_shared<Material>();
    try {
        read(*doc, *m);
    } catch (const MaterialError& e) {
        error = e.what();
        return nullptr;
    }
    return m;
}

std::shared_ptr<const Material> MaterialLibrary::load(Resources& resources, std::string_view path) {
    return resources.load<Material>(path, [&resources](const std::string& key) -> std::shared_ptr<Material> {
        // The suffixes are the .json form and the name as it stands. A material that is not found
        // is only a warning, while a file that is found but refused is an error.
        const auto file = resources.find(key, {".json", ""});
        if (file.empty()) {
            logWarning("material '{}' not found", key);
            return nullptr;
        }
        const auto text = json_reader::readFile(file);
        // This text is logged when the file gives no text, since parse() is then not called.
        std::string error = "cannot be read";
        auto m = text ? parse(*text, error) : nullptr;
        // A refusal returns null, so no half-read material reaches the caller.
        if (!m) logError("material '{}' ({}) refused: {}", key, file.string(), error);
        return m;
    });
}

}  // namespace eng
