// Texture loading by path and the built-in textures.
#include "engine/render/texture_cache.h"

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/png_info.h"

#include <algorithm>
#include <filesystem>

namespace eng {
namespace {

// Maps a path to one shared texture. tryLoad normalises the path and looks it up; on a miss it
// reads the PNG header and makes a texture that is decoded later. load falls back to the
// placeholder with a warning. Entries stay as long as the cache does, and the two built-in
// textures are held outside the map, so size() leaves them out.
constexpr int kPlaceholderSize = 64;
constexpr int kPlaceholderCell = 16;
constexpr glm::u8vec4 kPlaceholderMagenta{255, 0, 255, 255};
constexpr glm::u8vec4 kPlaceholderWhite{255, 255, 255, 255};

Image checkerImage() {
    Image image(kPlaceholderSize, kPlaceholderSize);
    for (int y = 0; y < kPlaceholderSize; ++y) {
        for (int x = 0; x < kPlaceholderSize; ++x) {
            // Cells are 16 pixels wide: (20, 5) gives 1 + 0, odd and so white, while (20, 20)
            // gives 1 + 1, even and so magenta.
            const bool odd = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 1;
            image.set(x, y, odd ? kPlaceholderWhite : kPlaceholderMagenta);
        }
    }
    return image;
}

}  // namespace

TextureCache::TextureCache(std::string assetFolder, Texture::ContextToken context)
    : assetFolder_(std::move(assetFolder)), context_(std::move(context)) {
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = Texture::fromPixels("<white>", 1, 1, whitePixel, false, TextureFilter::Nearest, context_);
    const Image checker = checkerImage();
    placeholder_ = Texture::fromPixels("<placeholder>", checker.width, checker.height, checker.pixels.data(), false,
                                       TextureFilter::Nearest, context_);
}

std::string TextureCache::normalisePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string TextureCache::resolve(const std::string& path) const {
    // With an empty asset folder a relative path is left to the working directory.
    if (std::filesystem::path(path).is_absolute() || assetFolder_.empty()) return path;
    return assetFolder_ + "/" + path;
}

std::shared_ptr<Texture> TextureCache::tryLoad(const std::string& rawPath) {
    const std::string path = normalisePath(rawPath);
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    // Only the header now: the pixels are decoded when the texture is first drawn.
    const std::string file = resolve(path);
    const PngInfo info = readPngInfo(file);
    // A failure is not cached, so the next call looks at the file again and can find one that has
    // appeared since.
    if (info.status == PngHeader::Missing) return nullptr;
    if (info.status == PngHeader::NotPng) {
        logOnce(LogLevel::Error, fmt::format("render: '{}' is not a readable PNG image", file));
        return nullptr;
    }
    // The header's size goes along because upload() later checks the decoded image against it.
    auto texture = Texture::fromPngFile(path, file, info.size.x, info.size.y, true, TextureFilter::Linear, context_);
    cache_.emplace(path, texture);
    return texture;
}

bool TextureCache::fileExists(const std::string& rawPath) const {
    std::error_code ec;
    // The error code makes a filesystem error count as false instead of throwing.
    return std::filesystem::is_regular_file(resolve(normalisePath(rawPath)), ec);
}

std::shared_ptr<Texture> TextureCache::load(const std::string& rawPath) {
    if (auto texture = tryLoad(rawPath)) return texture;
    logOnce(LogLevel::Warning, fmt::format("render: missing texture '{}', showing the placeholder", rawPath));
    return placeholder_;
}

}  // namespace eng
