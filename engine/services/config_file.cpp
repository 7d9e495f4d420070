// Small settings files: read once into plain values, so nothing of the JSON
// library reaches the game.
#include "engine/services/config_file.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/services/json_reader.h"

namespace eng {

namespace {

// Turns a flat JSON object into a map of typed values and answers lookups from it. read locates
// and loads the file, then hands its text to fromText, which parses it and sorts the entries into
// strings, booleans, doubles and Other. The text, number and flag getters share find, which tells
// an absent key from one of the wrong kind. A failed load still yields a usable object with no
// values, so the getters then return their fallbacks.
const char* kindOf(const json_reader::Json& v) {
    if (v.is_string()) return "a text";
    if (v.is_number()) return "a number";
    if (v.is_boolean()) return "true or false";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

}  // namespace

ConfigFile ConfigFile::read(const Resources& resources, std::string_view name) {
    const auto path = resources.find(name);
    const auto text = path.empty() ? std::nullopt : json_reader::readFile(path);
    // Covers both a resource that was not found and one that could not be opened. The first has no
    // path, so the log names the place under the root instead.
    if (!text) {
        ConfigFile missing;
        missing.source_ = path.empty() ? (resources.root() / Resources::normalize(name)).string() : path.string();
        logWarning("config: no file '{}'; its settings take their defaults", missing.source_);
        return missing;
    }
    return fromText(*text, path.string());
}

ConfigFile ConfigFile::fromText(std::string_view text, std::string source) {
    ConfigFile c;
    c.source_ = std::move(source);
    std::string error;
    const auto doc = json_reader::parse(text, error);
    if (!doc) {
        logError("config: '{}' refused: {}; its settings take their defaults", c.source_, error);
        return c;
    }
    if (!doc->is_object()) {
        logError("config: '{}' refused: expected an object of names, not {}; its settings take their defaults",
                 c.source_, kindOf(*doc));
        return c;
    }
    for (const auto& [key, v] : doc->items()) {
        if (v.is_string()) {
            c.values_.emplace(key, v.get<std::string>());
        } else if (v.is_boolean()) {
            c.values_.emplace(key, v.get<bool>());
        } else if (v.is_number()) {
            // Integers become doubles too, so 3 and 3.0 read alike.
            c.values_.emplace(key, v.get<double>());
        } else {
            c.values_.emplace(key, Other{});
        }
    }
    // Reached only past both refusals; an empty object still counts as loaded.
    c.loaded_ = true;
    return c;
}

// The pointer leads into values_, so the getters copy from it before returning.
template <class T>
const T* ConfigFile::find(std::string_view key, const char* wanted) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* v = std::get_if<T>(&it->second)) return v;
    logOnce(LogLevel::Error, fmt::format("config: '{}': '{}' should be {}; using its default", source_, key, wanted));
    return nullptr;
}

std::string ConfigFile::text(std::string_view key, std::string_view fallback) const {
    const auto* v = find<std::string>(key, "a text");
    return v ? *v : std::string(fallback);
}

double ConfigFile::number(std::string_view key, double fallback) const {
    const auto* v = find<double>(key, "a number");
    return v ? *v : fallback;
}

bool ConfigFile::flag(std::string_view key, bool fallback) const {
    const auto* v = find<bool>(key, "true or false");
    return v ? *v : fallback;
}

}  // namespace eng
