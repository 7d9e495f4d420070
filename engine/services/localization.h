// Display texts by key, one table per language (assets/locale/<lang>.json).
// A missing key yields the key itself and is logged once.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Localization {
public:
    using Listener = std::function<void(const std::string& language)>;

    explicit Localization(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}
    // Loads a language's table; false (and one log line) when it cannot be read.
    bool setLanguage(const std::string& language);
    const std::string& language() const { return language_; }
    std::string text(std::string_view key) const;
    bool has(std::string_view key) const;
    // Replaces or adds entries (tests, generated texts).
    void set(std::string key, std::string text) { table_[std::move(key)] = std::move(text); }

    int subscribe(Listener l);
    void unsubscribe(int id);

private:
    std::filesystem::path folder_;
    std::string language_;
    std::unordered_map<std::string, std::string> table_;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

}  // namespace eng
