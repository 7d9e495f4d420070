// A GPU texture. Its size is known even when there is no GL context (a PNG's
// size comes from its header), so game code can measure sprites headless.
//
// Uploads wait until the texture is first bound: a PNG is decoded then, and
// a texture made before its device has a context (an on-demand headless
// device opens one for its first drawn frame) keeps its pixels until then.
// A run that never draws never decodes an image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class TextureFilter { Linear, Nearest };

// The GL context's life as textures see it: the device makes one with
// itself; `open` turns true once its context exists; expired, the context
// is gone (or there never was one) and nothing may call into GL.
struct ContextLife {
    bool open = false;
};

class Texture final {
public:
    using ContextToken = std::weak_ptr<const ContextLife>;

    Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // RGBA8 pixels, top row first (so v = 0 is the top of the image); null
    // pixels give a transparent texture. With no context ever to come the
    // texture keeps only its size.
    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height, const std::uint8_t* rgba,
                                               bool mipmaps, TextureFilter filter, ContextToken context);
    // A PNG of the given size, decoded when first bound.
    static std::shared_ptr<Texture> fromPngFile(std::string name, std::string file, int width, int height, bool mipmaps,
                                                TextureFilter filter, ContextToken context);
    // A texture without contents, for render targets (made while drawing, so
    // the context is open); format is a GL internal format.
    static std::shared_ptr<Texture> blank(std::string name, int width, int height, unsigned internalFormat,
                                          ContextToken context);

    void update(int x, int y, int w, int h, const std::uint8_t* rgba);
    void setFilter(TextureFilter filter);
    void setRepeat(bool repeat);

    // The GL name to bind, uploading first when the upload still waits; 0
    // when the texture cannot be drawn (no context, or a PNG that would not
    // decode, logged once).
    unsigned glName() const;
    // The GL name as it stands, without uploading.
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Uploaded, and its context still there.
    bool live() const { return id_ != 0 && !context_.expired(); }
    // Still waiting for its first upload.
    bool pending() const { return waiting_; }

private:
    struct Region {
        int x, y, w, h;
        std::vector<std::uint8_t> rgba;
    };
    bool contextOpen() const;
    void upload() const;
    void applySampling() const;

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    ContextToken context_;
    bool mipmaps_ = false;
    TextureFilter filter_ = TextureFilter::Linear;
    bool repeat_ = false;
    // What the first upload needs: the file, or the pixels and the updates
    // made since (in order).
    mutable bool waiting_ = false;
    mutable std::string file_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::vector<Region> updates_;
    mutable unsigned id_ = 0;
};

}  // namespace eng
