// A GPU texture. Its size is known even when there is no GL context (the null
// device still loads PNG headers), so game code can measure sprites headless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

enum class TextureFilter { Linear, Nearest };

class Texture final {
public:
    // Lifetime token of the GL context: textures freed after the context is
    // gone must not call into GL.
    using ContextToken = std::weak_ptr<const void>;

    Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads RGBA8 pixels, top row first (so v = 0 is the top of the image).
    // With no live context the texture keeps only its size.
    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height, const std::uint8_t* rgba,
                                               bool mipmaps, TextureFilter filter, ContextToken context);
    // A texture without contents, for render targets; format is a GL internal format.
    static std::shared_ptr<Texture> blank(std::string name, int width, int height, unsigned internalFormat,
                                          ContextToken context);

    void update(int x, int y, int w, int h, const std::uint8_t* rgba);
    void setFilter(TextureFilter filter);
    void setRepeat(bool repeat);

    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    bool live() const { return id_ != 0 && !context_.expired(); }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    unsigned id_ = 0;
    bool mipmaps_ = false;
    ContextToken context_;
};

}  // namespace eng
