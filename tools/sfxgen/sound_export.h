// Renders every recipe into a folder as NAME.wav: what the build runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sfx {

struct ExportResult {
    std::vector<std::filesystem::path> written;
    std::vector<std::string> errors;  // one line per file that could not be written
};

[[nodiscard]] ExportResult exportAllSounds(const std::filesystem::path& folder);

}  // namespace sfx
