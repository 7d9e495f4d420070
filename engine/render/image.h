// An RGBA8 picture in memory, top row first: what readPixels gives and what
// the tests compare against their golden files.
#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, top row first

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel at column x, row y counted from the top; out of range gives zero.
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 rgba);

    // Writes a PNG; logs and returns false when the file cannot be written.
    bool savePng(const std::string& path) const;
    // Reads any PNG as RGBA; logs and gives nothing when it cannot.
    static std::optional<Image> loadPng(const std::string& path);
};

}  // namespace eng
