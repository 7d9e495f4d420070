// Textures loaded from PNG files, cached by path, with built-in white and
// placeholder textures.
#pragma once

#include "engine/render/texture.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace eng {

class TextureCache final {
public:
    TextureCache(std::string assetFolder, Texture::ContextToken context);

    // Path relative to the asset folder (or absolute); "\\" counts as "/".
    // A missing or broken file gives the placeholder and one log line.
    std::shared_ptr<Texture> load(const std::string& path);
    // Like load, but gives nothing (and logs nothing) for a missing file.
    std::shared_ptr<Texture> tryLoad(const std::string& path);
    // Whether the file is there at all, to tell a missing file from a broken one.
    bool fileExists(const std::string& path) const;

    const std::shared_ptr<Texture>& white() const { return white_; }
    const std::shared_ptr<Texture>& placeholder() const { return placeholder_; }
    std::size_t size() const { return cache_.size(); }

    static std::string normalisePath(std::string path);

private:
    std::string resolve(const std::string& path) const;

    std::string assetFolder_;
    Texture::ContextToken context_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
    std::shared_ptr<Texture> white_;
    std::shared_ptr<Texture> placeholder_;
};

}  // namespace eng
