// GL texture objects: creation (at once or at the first bind), updates,
// sampling state.
#include "engine/render/texture.h"

#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/png_info.h"

#include <algorithm>

namespace eng {

// Creates, fills and deletes GL textures, holding the work back until the context is open.
// fromPixels and fromPngFile store what the first upload needs and set waiting_; glName() then
// runs upload() once, which takes the pixels or decodes the file, replays queued updates, builds
// mipmaps and sets the sampling. A texture whose context has expired makes no GL calls, not even
// to delete its name. Uploads, updates and sampling changes leave the texture bound, so callers
// cannot count on their earlier GL_TEXTURE_2D binding.
Texture::~Texture() {
    if (live()) glDeleteTextures(1, &id_);
}

// Stricter than a check for expiry: the device may exist while its context is still to come, and
// an upload has to wait for that.
bool Texture::contextOpen() const {
    auto life = context_.lock();
    return life && life->open;
}

std::shared_ptr<Texture> Texture::fromPixels(std::string name, int width, int height, const std::uint8_t* rgba,
                                             bool mipmaps, TextureFilter filter, ContextToken context) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    if (context.expired()) return texture;
    texture->context_ = std::move(context);
    texture->mipmaps_ = mipmaps;
    texture->filter_ = filter;
    texture->waiting_ = true;
    // The cast comes first so that the product is a std::size_t: 32768 by 16384 pixels at 4 bytes
    // make 2^31, one more than a 32-bit int holds.
    if (rgba != nullptr) texture->pixels_.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    if (texture->contextOpen()) texture->upload();
    return texture;
}

// The given size must match the decoded image, or upload() refuses it.
std::shared_ptr<Texture> Texture::fromPngFile(std::string name, std::string file, int width, int height, bool mipmaps,
                                              TextureFilter filter, ContextToken context) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    if (context.expired()) return texture;
    texture->context_ = std::move(context);
    texture->mipmaps_ = mipmaps;
    texture->filter_ = filter;
    texture->waiting_ = true;
    texture->file_ = std::move(file);
    return texture;
}

std::shared_ptr<Texture> Texture::blank(std::string name, int width, int height, unsigned internalFormat,
                                        ContextToken context) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    texture->context_ = std::move(context);
    if (!texture->contextOpen()) {
        // With no context_ and waiting_ never set, glName() gives 0 for good; a blank texture is
        // not made later.
        texture->context_.reset();
        return texture;
    }
    const bool isFloat = internalFormat == GL_RGBA16F;
    glGenTextures(1, &texture->id_);
    glBindTexture(GL_TEXTURE_2D, texture->id_);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, GL_RGBA,
                 isFloat ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    texture->applySampling();
    return texture;
}

unsigned Texture::glName() const {
    if (waiting_ && contextOpen()) upload();
    return live() ? id_ : 0;
}

void Texture::upload() const {
    // Cleared before the work, so a file that fails to decode is not tried again at the next
    // glName().
    waiting_ = false;
    std::vector<std::uint8_t> pixels = std::move(pixels_);
    PngPixels decoded;
    const std::uint8_t* data = pixels.empty() ? nullptr : pixels.data();
    if (!file_.empty()) {
        decoded = decodePng(file_);
        if (!decoded.rgba || decoded.size != glm::ivec2(width_, height_)) {
            logOnce(LogLevel::Error,
                    fmt::format("render: the image '{}' could not be decoded; it is not drawn", file_));
            file_.clear();
            return;
        }
        data = decoded.rgba.get();
        file_.clear();
    }
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows lie back to back. At width 3 a row is 12 bytes, which an alignment of 8 left by other
    // code would stretch to 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    // The driver has its copy: let ours go before the mipmaps are made.
    decoded.rgba.reset();
    // From here on data may only be compared with null, as the buffers it could point into are
    // gone.
    pixels = {};
    // Contents are undefined without data, and a glyph atlas must start
    // clear: zero it in bands rather than with a copy of the whole image.
    if (data == nullptr) {
        constexpr int kBandRows = 64;
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width_) * kBandRows * 4, 0);
        // A height of 200 takes bands of 64, 64, 64 and 8 rows; std::min keeps the last one inside
        // the texture.
        for (int y = 0; y < height_; y += kBandRows)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width_, std::min(kBandRows, height_ - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            zeros.data());
    }
    // Replayed in call order, so the later of two overlapping updates wins, and before the
    // mipmaps, which are built from the result.
    for (const Region& r : updates_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, r.rgba.data());
    updates_.clear();
    updates_.shrink_to_fit();
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    applySampling();
}

void Texture::applySampling() const {
    glBindTexture(GL_TEXTURE_2D, id_);
    const bool linear = filter_ == TextureFilter::Linear;
    // GL's default minification filter reads mipmaps, and a texture without them would count as
    // incomplete, so a filter is set in both cases.
    const GLint minFilter =
        mipmaps_ ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Texture::update(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (live()) {
        glBindTexture(GL_TEXTURE_2D, id_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return;
    }
    if (!waiting_ || w <= 0 || h <= 0) return;
    // The bytes are copied because the caller's buffer may be gone by the time of the upload. A
    // texture that is neither live nor waiting drops the update.
    updates_.push_back({x, y, w, h, std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(w) * h * 4)});
}

void Texture::setFilter(TextureFilter filter) {
    filter_ = filter;
    if (live()) applySampling();
}

void Texture::setRepeat(bool repeat) {
    repeat_ = repeat;
    if (live()) applySampling();
}

}  // namespace eng
