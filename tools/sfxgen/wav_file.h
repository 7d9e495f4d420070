// A tiny writer for 16-bit mono PCM WAV files. The bytes depend on the
// samples alone (no dates, no dither), so two builds give the same files.
#pragma once

#include "tools/sfxgen/sound_buffer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sfx {

[[nodiscard]] std::vector<std::uint8_t> encodeWav(const Samples& samples, int sampleRate = kSampleRate);
// Writes through a temporary file and a rename, so a reader never sees half
// a file. False (with nothing replaced) when the folder cannot be written.
[[nodiscard]] bool writeWav(const std::filesystem::path& path, const Samples& samples);

// Samples as stored: rounded to 16 bits and back, for checks on the output.
[[nodiscard]] std::vector<std::int16_t> quantise(const Samples& samples);

}  // namespace sfx
