// PNG reading and writing through Debian's prebuilt stb.
#include "engine/render/image.h"

#include "engine/core/log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace eng {

// Pixel access works on tightly packed rows of four bytes per pixel, and the PNG functions pass
// the same layout to and from stb. Pixel (2, 1) of an image 10 wide starts at byte (1 * 10 + 2) *
// 4 = 48. Writes outside the picture are dropped.
glm::u8vec4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = rgba.r;
    p[1] = rgba.g;
    p[2] = rgba.b;
    p[3] = rgba.a;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        logError("render: cannot save an empty image to '{}'", path);
        return false;
    }
    // The last argument is the row stride in bytes; rows have no padding.
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        logError("render: could not write PNG '{}'", path);
        return false;
    }
    return true;
}

std::optional<Image> Image::loadPng(const std::string& path) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for 4 channels makes stb expand grey or RGB files, so its buffer is exactly the w * h
    // * 4 bytes that Image allocates and memcpy copies.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) return std::nullopt;
    Image image(w, h);
    std::memcpy(image.pixels.data(), data, image.pixels.size());
    stbi_image_free(data);
    return image;
}

}  // namespace eng
