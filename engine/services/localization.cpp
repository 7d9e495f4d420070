// Localisation tables: flat JSON objects of key -> text.
#include "engine/services/localization.h"

#include "engine/core/log.h"
#include "engine/services/json_reader.h"

namespace eng {

// Holds one language's texts at a time and looks them up by key. setLanguage builds the new table
// aside and moves it in only once the file has been read and parsed, so a failed switch leaves the
// old table and language in force. Subscribers are told last, when text already answers from the
// new table. Entries added through set go with the table they were added to.
bool Localization::setLanguage(const std::string& language) {
    auto file = folder_ / (language + ".json");
    const auto text = json_reader::readFile(file);
    if (!text) {
        logError("localisation: no table for language '{}' at {}", language, file.string());
        return false;
    }
    std::string error;
    const auto j = json_reader::parse(*text, error);
    if (!j || !j->is_object()) {
        logError("localisation: cannot read {}: {}", file.string(), j ? "the table must be a JSON object" : error);
        return false;
    }
    std::unordered_map<std::string, std::string> table;
    for (const auto& [k, v] : j->items()) {
        if (v.is_string())
            table[k] = v.get<std::string>();
        else
            logError("localisation: {}: entry '{}' is not a string; skipped", file.string(), k);
    }
    table_ = std::move(table);
    language_ = language;
    // Calling from a copy lets a listener subscribe or unsubscribe without upsetting this loop;
    // one removed midway is still called this round.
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
