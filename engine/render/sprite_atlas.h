// The named sprites of the game, read from <assets>/textures/sprites.json
// (written by the art pipeline). Each entry's PNG is textures/<name>.png and
// is loaded the first time the sprite is asked for.
#pragma once

#include "engine/render/sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class TextureCache;

class SpriteAtlas final {
public:
    explicit SpriteAtlas(TextureCache& textures);

    // Reads the manifest; a missing or broken file leaves the atlas empty
    // with one log line. Reading again replaces the entries.
    void loadManifest(const std::string& path);
    // Reads manifest text (the same tolerant rules); gives false when it is not JSON.
    bool loadManifestText(std::string_view json, const std::string& origin);

    // Never null: a name without an entry or without its PNG gives the
    // placeholder checker, logged once per name. Pointers stay valid for the
    // atlas' lifetime.
    const Sprite* find(std::string_view name);
    bool has(std::string_view name) const;
    std::size_t entryCount() const { return entries_.size(); }

    static std::string normaliseName(std::string_view name);

private:
    struct Entry {
        Sprite sprite;
        std::string file;
        std::optional<glm::vec2> referenceSize;
        bool loaded = false;
    };
    void addEntry(const std::string& name, const void* json, float density);
    const Sprite* placeholderFor(const std::string& name, const std::string& why);

    TextureCache& textures_;
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> placeholders_;
};

}  // namespace eng
