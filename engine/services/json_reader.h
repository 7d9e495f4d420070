// Reading JSON for the engine's loaders: parsing that never throws and names
// the place of a fault as a line and a column, and numbers checked against
// the type they are read into. Only engine .cpp files include this header,
// since it brings in the JSON library; game code reads its small files
// through eng::ConfigFile.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng::json_reader {

using Json = nlohmann::json;

// Deeper than any file of ours; a file nested further is refused rather than
// walked (and copied) level by level.
inline constexpr int kMaxDepth = 128;

// The parsed document, or nothing with `error` set to "line L, column C:
// what went wrong" (or the nesting fault).
std::optional<Json> parse(std::string_view text, std::string& error);

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& file);

// A JSON number that fits the type; false for anything else (not a number,
// a fraction for an int, too large).
bool toFloat(const Json& value, float& out);
bool toInt(const Json& value, int& out);

}  // namespace eng::json_reader
