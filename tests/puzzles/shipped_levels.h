// What the game ships, read from the asset folders so that a new level or
// walkthrough needs no test edit: the walkthroughs by name, the puzzle
// scenes (a numbered level whose scene has a "gameContainer"), and the
// objects a walkthrough aims a finger at by name.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace puzzletest {

inline std::filesystem::path shippedAssets() { return std::filesystem::path(GAME_SOURCE_DIR) / "assets"; }

inline nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The stems of assets/walkthroughs/*.json, sorted.
inline std::vector<std::string> walkthroughNames() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(shippedAssets() / "walkthroughs"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The level number of "levelN"; none for any other name.
inline std::optional<int> levelNumberOf(const std::string& name) {
    constexpr std::string_view kPrefix = "level";
    if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) return std::nullopt;
    const std::string digits = name.substr(kPrefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(digits);
}

struct PuzzleLevel {
    int number = 0;
    std::string scene;
};

inline void PrintTo(const PuzzleLevel& p, std::ostream* os) { *os << p.scene; }

// Every numbered level scene with a root object "gameContainer", by number.
inline std::vector<PuzzleLevel> puzzleLevels() {
    std::vector<PuzzleLevel> levels;
    for (auto& e : std::filesystem::directory_iterator(shippedAssets() / "scenes")) {
        const std::string stem = e.path().stem().string();
        const auto n = levelNumberOf(stem);
        if (!n || e.path().extension() != ".json") continue;
        const auto scene = readJson(e.path());
        if (!scene.is_object() || !scene.contains("objects")) continue;
        for (const auto& o : scene["objects"])
            if (o.value("name", std::string()) == "gameContainer") levels.push_back({*n, stem});
    }
    std::sort(levels.begin(), levels.end(), [](auto& a, auto& b) { return a.number < b.number; });
    return levels;
}

// The names (or paths) of the objects the walkthroughs of `scene` aim at:
// tap targets, drag ends, holds, swipe starts and pinch centres given by name.
inline std::set<std::string> objectsAimedAtIn(const std::string& scene) {
    std::set<std::string> names;
    auto add = [&names](const nlohmann::json& target) {
        if (target.is_string()) names.insert(target.get<std::string>());
    };
    for (const std::string& w : walkthroughNames()) {
        const auto script = readJson(shippedAssets() / "walkthroughs" / (w + ".json"));
        if (!script.is_object() || script.value("scene", std::string()) != scene) continue;
        for (const auto& step : script.value("steps", nlohmann::json::array())) {
            if (step.contains("tap")) add(step["tap"]);
            for (const char* kind : {"drag", "hold", "swipe", "pinch"}) {
                if (!step.contains(kind) || !step[kind].is_object()) continue;
                for (const char* end : {"from", "to", "on", "at"})
                    if (step[kind].contains(end)) add(step[kind][end]);
            }
        }
    }
    return names;
}

}  // namespace puzzletest
