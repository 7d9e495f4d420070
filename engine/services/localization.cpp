// Localisation tables: flat JSON objects of key -> text.
#include "engine/services/localization.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace eng {

bool Localization::setLanguage(const std::string& language) {
    auto file = folder_ / (language + ".json");
    std::ifstream in(file);
    if (!in) {
        logError("localisation: no table for language '{}' at {}", language, file.string());
        return false;
    }
    std::unordered_map<std::string, std::string> table;
    try {
        auto j = nlohmann::json::parse(in);
        if (!j.is_object()) throw std::runtime_error("the table must be a JSON object");
        for (auto& [k, v] : j.items()) {
            if (v.is_string()) table[k] = v.get<std::string>();
            else logError("localisation: {}: entry '{}' is not a string; skipped", file.string(), k);
        }
    } catch (const std::exception& e) {
        logError("localisation: cannot read {}: {}", file.string(), e.what());
        return false;
    }
    table_ = std::move(table);
    language_ = language;
    auto listeners = listeners_;
    for (auto& [id, l] : listeners) l(language_);
    return true;
}

std::string Localization::text(std::string_view key) const {
    auto it = table_.find(std::string(key));
    if (it != table_.end()) return it->second;
    logOnce(LogLevel::Warning, fmt::format("localisation: no text for key '{}' in '{}'", key, language_));
    return std::string(key);
}

bool Localization::has(std::string_view key) const { return table_.count(std::string(key)) > 0; }

int Localization::subscribe(Listener l) {
    int id = next_++;
    listeners_.emplace_back(id, std::move(l));
    return id;
}

void Localization::unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

}  // namespace eng
