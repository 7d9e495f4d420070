// RIFF/WAVE encoding, little-endian, one "fmt " and one "data" chunk.
#include "tools/sfxgen/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

namespace sfx {
namespace {

// Samples are rounded to 16-bit integers, laid out after a 44-byte header in memory, then written
// to disk in one go. The header is written field by field in the order the format fixes, and its
// sizes are worked out from the sample count beforehand, so nothing is patched afterwards.
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kFmtChunkBytes = 16;
constexpr std::uint16_t kFormatPcm = 1;

// Byte by byte: GCC 12 at -O3 misreads a range insert here as an overflow.
void put(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// Shifting instead of copying memory gives the same order on any host: 0x1234 becomes 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::vector<std::int16_t> quantise(const Samples& samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float v) {
        const double x = std::clamp(static_cast<double>(v), -1.0, 1.0);
        // Scaling by 32767 keeps both signs symmetrical: -1 becomes -32767, and -32768 is never
        // produced. A level of 0.25 is 8191.75, stored as 8192.
        return static_cast<std::int16_t>(std::lround(x * 32767.0));
    });
    return out;
}

std::vector<std::uint8_t> encodeWav(const Samples& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    const std::uint32_t blockAlign = kChannels * kBitsPerSample / 8;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. One second at
    // 44100 Hz has 88200 data bytes, so this holds 88236.
    put32(out, 36 + dataBytes);
    put(out, "WAVE");
    put(out, "fmt ");
    put32(out, kFmtChunkBytes);
    put16(out, kFormatPcm);
    put16(out, kChannels);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(out, static_cast<std::uint16_t>(blockAlign));
    put16(out, kBitsPerSample);
    put(out, "data");
    put32(out, dataBytes);
    for (std::int16_t v : quantise(samples)) {
        // The cast keeps the two's complement bits, so -1 is stored as ff ff.
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

bool writeWav(const std::filesystem::path& path, const Samples& samples) {
    const std::vector<std::uint8_t> bytes = encodeWav(samples);
    std::filesystem::path tmp = path;
    // The temporary file sits beside its target, so the rename stays within one folder and need
    // not copy data.
    tmp += ".part";
    {
        // The inner block closes the stream before the rename, so buffered bytes are flushed and
        // platforms that refuse to rename an open file can proceed.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            return false;
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // The failure is already decided, so reusing ec here only keeps the clean-up from
        // throwing.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace sfx
