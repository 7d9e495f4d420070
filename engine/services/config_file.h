// A small settings file of the game's own, such as assets/config/links.json:
// one JSON object of names to texts, numbers or true/false. Reading never
// fails: a missing or malformed file, or a value of the wrong kind, is logged
// with the file and the name, and the caller's fallback is used.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Resources;

class ConfigFile final {
public:
    // Reads a file under the assets by resource name ("config/links.json").
    static ConfigFile read(const Resources& resources, std::string_view name);
    // The same from text; `source` names it in log lines.
    static ConfigFile fromText(std::string_view text, std::string source);

    // Whether the file was there and well formed.
    [[nodiscard]] bool loaded() const { return loaded_; }
    [[nodiscard]] const std::string& source() const { return source_; }
    [[nodiscard]] bool has(std::string_view key) const { return values_.find(key) != values_.end(); }

    // A missing name gives the fallback quietly; one of another kind gives
    // the fallback and a line naming the file and the name (once).
    [[nodiscard]] std::string text(std::string_view key, std::string_view fallback = "") const;
    [[nodiscard]] double number(std::string_view key, double fallback = 0) const;
    [[nodiscard]] bool flag(std::string_view key, bool fallback = false) const;

private:
    // A list or an object is kept as "other": there, but of no kind asked for.
    struct Other {};
    using Value = std::variant<std::string, double, bool, Other>;

    ConfigFile() = default;
    template <class T>
    const T* find(std::string_view key, const char* wanted) const;

    std::string source_;
    bool loaded_ = false;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace eng
