// GL texture objects: creation, updates, sampling state.
#include "engine/render/texture.h"

#include "engine/render/gl_api.h"

namespace eng {

Texture::~Texture() {
    if (live()) glDeleteTextures(1, &id_);
}

std::shared_ptr<Texture> Texture::fromPixels(std::string name, int width, int height, const std::uint8_t* rgba,
                                             bool mipmaps, TextureFilter filter, ContextToken context) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    if (context.expired()) return texture;
    texture->context_ = std::move(context);
    texture->mipmaps_ = mipmaps;
    glGenTextures(1, &texture->id_);
    glBindTexture(GL_TEXTURE_2D, texture->id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture->setFilter(filter);
    return texture;
}

std::shared_ptr<Texture> Texture::blank(std::string name, int width, int height, unsigned internalFormat,
                                        ContextToken context) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    if (context.expired()) return texture;
    texture->context_ = std::move(context);
    const bool isFloat = internalFormat == GL_RGBA16F;
    glGenTextures(1, &texture->id_);
    glBindTexture(GL_TEXTURE_2D, texture->id_);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, GL_RGBA,
                 isFloat ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture->setFilter(TextureFilter::Linear);
    return texture;
}

void Texture::update(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (!live()) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Texture::setFilter(TextureFilter filter) {
    if (!live()) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    const bool linear = filter == TextureFilter::Linear;
    const GLint minFilter = mipmaps_ ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                     : (linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

void Texture::setRepeat(bool repeat) {
    if (!live()) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace eng
