// Reads the signature and the IHDR chunk: the first 24 bytes of every PNG.
#include "engine/render/png_info.h"

#include <stb/stb_image.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace eng {
namespace {

// Offers a cheap look at a PNG and a full decode. readPngInfo() checks the first 24 bytes and
// takes the size from them without touching pixels, while decodePng() has stb decode the whole
// file. The two share no state and can be called in any order.
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kHeaderBytes = 24;  // signature, chunk length and type, width, height
constexpr int kMaxSide = 1 << 15;         // larger than any texture a GL driver takes

// PNG stores numbers high byte first; shifting gives the same result on any host. Bytes 0, 0, 1, 0
// make 256.
std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

PngInfo readPngInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::array<std::uint8_t, kHeaderBytes> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    PngInfo info;
    info.status = PngHeader::NotPng;
    if (in.gcount() != static_cast<std::streamsize>(h.size())) return info;
    if (std::memcmp(h.data(), kSignature.data(), kSignature.size()) != 0) return info;
    // Bytes 8 to 11 hold the chunk length, which is not checked.
    if (std::memcmp(h.data() + 12, "IHDR", 4) != 0) return info;
    const std::uint32_t w = bigEndian(h.data() + 16);
    const std::uint32_t hgt = bigEndian(h.data() + 20);
    // The range is tested while unsigned, since a value of 2^31 or more would not fit the int
    // casts below. A side of 32768 still passes.
    if (w == 0 || hgt == 0 || w > kMaxSide || hgt > kMaxSide) return info;
    info.status = PngHeader::Ok;
    info.size = {static_cast<int>(w), static_cast<int>(hgt)};
    return info;
}

PngPixels decodePng(const std::string& path) {
    PngPixels out;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &out.size.x, &out.size.y, &channels, 4);
    if (data == nullptr) return {};
    // The pixels belong to stb's allocator, so the deleter hands them back through
    // stbi_image_free.
    out.rgba = {data, [](std::uint8_t* p) { stbi_image_free(p); }};
    return out;
}

}  // namespace eng
