// Reading the sprite manifest tolerantly: the art pipeline grows it over time,
// so unknown fields are ignored and missing ones take their defaults.
#include "engine/render/sprite_atlas.h"

#include "engine/core/log.h"
#include "engine/render/texture_cache.h"
#include "engine/services/json_reader.h"

namespace eng {
namespace {

using json = json_reader::Json;

// Gives the first of the names that is present and not null, so the order of the list is the order
// of preference. The pointer refers into the parsed document and must not outlive it.
const json* field(const json& object, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (auto it = object.find(n); it != object.end() && !it->is_null()) return &*it;
    }
    return nullptr;
}

// Gives the fallback when the value cannot be read as a float, so one bad field does not cost the
// whole entry.
float number(const json& value, float fallback) {
    float out = fallback;
    return json_reader::toFloat(value, out) ? out : fallback;
}

// Accepts [x, y] or {"x": .., "y": ..}. An array with an unreadable number gives nothing, while an
// unreadable member of the object form becomes 0.5, the middle for a pivot.
std::optional<glm::vec2> pair(const json& value) {
    glm::vec2 v;
    if (value.is_array() && value.size() >= 2 && json_reader::toFloat(value[0], v.x) &&
        json_reader::toFloat(value[1], v.y))
        return v;
    if (value.is_object()) {
        const json* x = field(value, {"x"});
        const json* y = field(value, {"y"});
        if (x != nullptr && y != nullptr) return glm::vec2(number(*x, 0.5f), number(*y, 0.5f));
    }
    return std::nullopt;
}

// Accepts one number for all four sides, an array, or an object with named sides where a missing
// side is 0.
std::optional<NineSliceBorder> border(const json& value) {
    NineSliceBorder b;
    if (value.is_number()) {
        const float w = number(value, 0);
        b = {w, w, w, w};
    } else if (value.is_array() && value.size() >= 4) {
        // Array order is left, bottom, right, top: [10, 20, 12, 4] means bottom 20 and top 4.
        b = {number(value[0], 0), number(value[1], 0), number(value[2], 0), number(value[3], 0)};
    } else if (value.is_object()) {
        b = {number(value.value("left", json(0)), 0), number(value.value("bottom", json(0)), 0),
             number(value.value("right", json(0)), 0), number(value.value("top", json(0)), 0)};
    } else {
        return std::nullopt;
    }
    // A border without any positive side counts as none, so the sprite is drawn as a single cell.
    // One positive side is enough to keep it.
    if (b.left <= 0 && b.bottom <= 0 && b.right <= 0 && b.top <= 0) return std::nullopt;
    return b;
}

}  // namespace

SpriteAtlas::SpriteAtlas(TextureCache& textures) : textures_(textures) {}

// Brings the spellings of a name to one key: "textures/ui/button.png" and "ui/button" both end as
// "ui/button". Entries are stored and looked up through it, so both sides must keep using it.
std::string SpriteAtlas::normaliseName(std::string_view name) {
    std::string n = TextureCache::normalisePath(std::string(name));
    constexpr std::string_view kPng = ".png";
    // The strict comparison keeps a name that is just ".png" from becoming empty.
    if (n.size() > kPng.size() && n.compare(n.size() - kPng.size(), kPng.size(), kPng) == 0)
        n.resize(n.size() - kPng.size());
    if (n.rfind("textures/", 0) == 0) n.erase(0, 9);
    return n;
}

void SpriteAtlas::loadManifest(const std::string& path) {
    const auto text = json_reader::readFile(path);
    if (!text) {
        logWarning("render: no sprite manifest at '{}'; every sprite shows the placeholder", path);
        return;
    }
    loadManifestText(*text, path);
}

bool SpriteAtlas::loadManifestText(std::string_view text, const std::string& origin) {
    std::string error;
    const auto parsed = json_reader::parse(text, error);
    if (!parsed) {
        logError("render: sprite manifest '{}' is not valid JSON ({}); no sprites loaded", origin, error);
        return false;
    }
    const json& doc = *parsed;
    // Cleared only after the text has parsed, so invalid JSON leaves the present entries in place.
    // Clearing destroys the Sprite objects, and with them the targets of pointers that find() gave
    // out before.
    entries_.clear();
    placeholders_.clear();
    // The sprites may sit under "sprites" or "entries", or the document itself may be the list. In
    // the second case no common density is read, since a top-level key is then a sprite name.
    const json* list = doc.is_object() ? field(doc, {"sprites", "entries"}) : nullptr;
    const json& entries = list != nullptr ? *list : doc;
    float density = Sprite::kDefaultDensity;
    // Kept above zero because unitsPerPixel() divides by it.
    if (const json* scale = list != nullptr ? field(doc, {"textureScale", "density"}) : nullptr)
        density = std::max(number(*scale, density), 1e-3f);
    // Array items are objects that carry their name, or plain strings that take all the defaults.
    // Other items are skipped.
    if (entries.is_array()) {
        for (const json& e : entries) {
            const json* name = e.is_object() ? field(e, {"name", "sprite", "id"}) : nullptr;
            if (name != nullptr && name->is_string())
                addEntry(name->get<std::string>(), &e, density);
            else if (e.is_string())
                addEntry(e.get<std::string>(), &e, density);
        }
    } else if (entries.is_object()) {
        // In the object form the key is the sprite's name and the value holds its fields.
        for (auto it = entries.begin(); it != entries.end(); ++it) addEntry(it.key(), &it.value(), density);
    }
    logInfo("render: {} sprites in '{}'", entries_.size(), origin);
    return true;
}

// jsonValue must point to a json value; the void pointer keeps the JSON type out of the header.
// Nothing is loaded here: the PNG waits for find().
void SpriteAtlas::addEntry(const std::string& rawName, const void* jsonValue, float density) {
    const json& e = *static_cast<const json*>(jsonValue);
    auto entry = std::make_unique<Entry>();
    Sprite& s = entry->sprite;
    s.density = density;
    s.name = normaliseName(rawName);
    entry->file = "textures/" + s.name + ".png";
    if (e.is_object()) {
        if (const json* f = field(e, {"file", "png", "path", "texture"}); f != nullptr && f->is_string()) {
            std::string file = TextureCache::normalisePath(f->get<std::string>());
            // The file is always taken from the textures folder: "ui/a.png" becomes
            // "textures/ui/a.png".
            entry->file = file.rfind("textures/", 0) == 0 ? file : "textures/" + file;
        }
        // The single-axis fields come after the pair and win over it: pivot [0.5, 0] with pivotX
        // 0.25 gives (0.25, 0).
        if (const json* p = field(e, {"pivot"})) s.pivot = pair(*p).value_or(s.pivot);
        if (const json* px = field(e, {"pivotX", "pivot_x"})) s.pivot.x = number(*px, s.pivot.x);
        if (const json* py = field(e, {"pivotY", "pivot_y"})) s.pivot.y = number(*py, s.pivot.y);
        if (const json* ppu = field(e, {"pixelsPerUnit", "pixels_per_unit", "ppu"}))
            s.pixelsPerUnit = std::max(number(*ppu, s.pixelsPerUnit), 1e-3f);
        if (const json* d = field(e, {"density", "textureScale"})) s.density = std::max(number(*d, s.density), 1e-3f);
        if (const json* size = field(e, {"size"})) {
            auto wh = pair(*size);
            // Only stored for now, as the density it implies needs the PNG's width, which find()
            // learns on loading.
            if (wh && wh->x > 0 && wh->y > 0) entry->referenceSize = wh;
        }
        if (const json* b = field(e, {"border", "nineSlice", "nine_slice", "slice", "slices"})) s.border = border(*b);
    }
    // If two entries normalise to the same name, the later one replaces the earlier.
    entries_[s.name] = std::move(entry);
}

// Tells only whether the manifest lists the name; the PNG may still be missing.
bool SpriteAtlas::has(std::string_view name) const { return entries_.count(normaliseName(name)) != 0; }

// Keeps one placeholder per name, so the log line and its reason come from the first call only.
// The sprite is held by pointer, so its address survives growth of the map.
const Sprite* SpriteAtlas::placeholderFor(const std::string& name, const std::string& why) {
    auto& slot = placeholders_[name];
    if (!slot) {
        logOnce(LogLevel::Warning, fmt::format("render: sprite '{}' {}; showing the placeholder", name, why));
        slot = std::make_unique<Sprite>();
        slot->name = name;
        slot->texture = textures_.placeholder();
        slot->pixelSize = {static_cast<float>(slot->texture->width()), static_cast<float>(slot->texture->height())};
        slot->placeholder = true;
    }
    return slot.get();
}

const Sprite* SpriteAtlas::find(std::string_view rawName) {
    const std::string name = normaliseName(rawName);
    auto it = entries_.find(name);
    if (it == entries_.end()) return placeholderFor(name, "has no entry in the sprite manifest");
    Entry& entry = *it->second;
    if (!entry.loaded) {
        // Set before the attempt, so a PNG that fails to load is not tried again on every call.
        entry.loaded = true;
        entry.sprite.texture = textures_.tryLoad(entry.file);
        if (entry.sprite.texture) {
            entry.sprite.pixelSize = {static_cast<float>(entry.sprite.texture->width()),
                                      static_cast<float>(entry.sprite.texture->height())};
            // A PNG 256 pixels wide with a reference width of 128 gives density 2. This replaces
            // the entry's own density, and only the width counts.
            if (entry.referenceSize) entry.sprite.density = entry.sprite.pixelSize.x / entry.referenceSize->x;
        }
    }
    // Also reached on later calls for a sprite whose load failed, which then get the cached
    // placeholder.
    if (!entry.sprite.texture) {
        const char* what = textures_.fileExists(entry.file) ? "has a corrupt file" : "has no file";
        return placeholderFor(name, fmt::format("{} '{}'", what, entry.file));
    }
    return &entry.sprite;
}

}  // namespace eng
