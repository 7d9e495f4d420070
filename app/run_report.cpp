// Report writing.
#include "app/run_report.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <fstream>

namespace app {

namespace {

// Visits whichever type the value holds, so a number stays a number in the JSON and is not turned
// into text.
nlohmann::json toJson(const eng::ReportValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

// Names the runner writes itself; the game's values of the same name lose.
bool builtIn(const std::string& name) {
    // Must list every key writeReport sets: a key added there but not here could be overwritten by
    // a game value of the same name.
    for (const char* n : {"scene", "frames", "seconds", "wallSeconds", "logLines", "script", "firstSceneLoaded"})
        if (name == n) return true;
    return false;
}

}  // namespace

bool writeReport(const SessionResult& r, const std::filesystem::path& file) {
    nlohmann::json j;
    j["scene"] = r.scene;
    j["frames"] = r.frames;
    j["seconds"] = r.seconds;
    j["wallSeconds"] = r.wallSeconds;
    j["logLines"] = r.logLines;
    // Stored the other way round from the result's flag, so true means success in the report.
    j["firstSceneLoaded"] = !r.firstSceneFailed;
    for (const auto& [name, value] : r.values) {
        if (builtIn(name)) {
            eng::logWarning("report: the value '{}' is the runner's own; the game's is left out", name);
            continue;
        }
        j[name] = toJson(value);
    }
    // Without a script the key is absent, though builtIn() still keeps the game from using it.
    if (r.scriptRan)
        j["script"] = {{"result", eng::ScriptPlayer::statusName(r.scriptStatus)}, {"message", r.scriptMessage}};

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file);
    out << j.dump(2) << '\n';
    // A file that could not be opened leaves the stream failed and the write above does nothing,
    // so opening needs no test of its own.
    if (!out) {
        eng::logError("report: cannot write {}", file.string());
        return false;
    }
    return true;
}

std::string transcriptLine(const std::string& name, const SessionResult& r) {
    // A scene that failed to load comes before the script's status, which would not tell the real
    // cause.
    std::string result =
        r.firstSceneFailed ? "failed (its scene could not be loaded)" : eng::ScriptPlayer::statusName(r.scriptStatus);
    // An empty message leaves out its brackets as well.
    std::string message = r.scriptMessage.empty() ? "" : fmt::format(" ({})", r.scriptMessage);
    return fmt::format("{}: {}{} after {} frames, {:.2f} s", name, result, message, r.frames, r.seconds);
}

}  // namespace app
