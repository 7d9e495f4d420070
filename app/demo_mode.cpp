// Demo mode: plays assets/walkthroughs/*.json one after another.
#include "app/demo_mode.h"

#include "app/run_report.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace app {

namespace {

// Where a walkthrough comes in the game's own order: the start, the menus,
// the levels by number (each won before it is failed), the samples last.
struct DemoPlace {
    // Compared first. The level only matters among the levels, since placeOf gives 0 to every
    // other group.
    int group;
    int level;
    std::string name;
    bool operator<(const DemoPlace& o) const {
        // Comparing the level as a number puts level2 before level10, which plain name order would
        // reverse. The name settles ties within a level.
        return std::tie(group, level, name) < std::tie(o.group, o.level, o.name);
    }
};

DemoPlace placeOf(const std::string& name) {
    constexpr int kStart = 0, kMenus = 1, kLevels = 2, kOthers = 3, kSamples = 4;
    if (name == "start") return {kStart, 0, name};
    if (name == "menus") return {kMenus, 0, name};
    if (name.starts_with("sample")) return {kSamples, 0, name};
    int level = 0;
    const char* digits = name.c_str() + std::strlen("level");
    // sscanf takes the leading digits and ignores what follows, so "level12_x" gives 12. A level
    // name without a number falls through to the others, after the numbered levels and before the
    // samples.
    if (name.starts_with("level") && std::sscanf(digits, "%d", &level) == 1) return {kLevels, level, name};
    return {kOthers, 0, name};
}

// A missing folder gives an empty list through ec instead of throwing; the constructor then warns.
std::vector<std::filesystem::path> walkthroughs(const std::filesystem::path& assets) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(assets / "walkthroughs", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified, so the sort is what makes every demo play in the same order.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return placeOf(a.stem().string()) < placeOf(b.stem().string()); });
    return files;
}

SessionPlan planFor(const RunnerOptions& o, const std::filesystem::path& script) {
    const std::string name = script.stem().string();
    SessionPlan plan;
    plan.engine.assetDir = o.assets;
    // Each walkthrough starts from a fresh game unless a data folder was named.
    if (o.dataDirGiven) plan.engine.dataDir = o.dataDir;
    plan.engine.seed = o.seed;
    plan.engine.headless = o.headless;
    plan.script = script;
    plan.fps = o.fps;
    plan.noAudio = o.noAudio;
    // With the folder "demo" and start.json this is demo/start.png, beside start.report.json from
    // ended().
    plan.screenshot = o.demoDir / (name + ".png");
    plan.screenshots = o.screenshots.empty() ? o.demoDir : o.screenshots;
    // Periodic screenshots only when asked for; the script's own always.
    plan.every = o.screenshots.empty() ? 0 : o.every;
    plan.shotPrefix = name;
    plan.scriptShotPrefix = name + "_";
    return plan;
}

}  // namespace

// Keeps its own copy of the options, since every later plan is built from them. A failure here
// cannot be returned, so it goes through stop(): the first next() then gives none and exitCode()
// tells why.
DemoRun::DemoRun(const RunnerOptions& options) : options_(options) {
    const std::filesystem::path& dir = options_.demoDir;
    // Everything the demo makes goes into its folder: without one, playing on
    // would only fail every write.
    std::error_code ec;
    // The error is not looked at: the folder test that follows decides, and it also accepts a
    // folder that was already there.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        eng::logError("demo: cannot write into {}: it is not a folder and cannot be made one", dir.string());
        stop(kExitOutputFailed);
        return;
    }
    transcript_.open(dir / "transcript.txt");
    if (!transcript_) {
        eng::logError("demo: cannot write {}", (dir / "transcript.txt").string());
        stop(kExitOutputFailed);
        return;
    }
    files_ = walkthroughs(options_.assets);
    if (files_.empty()) eng::logWarning("demo: no walkthroughs under {}", (options_.assets / "walkthroughs").string());
}

// From here next() gives no more sessions, and exitCode() gives this code.
void DemoRun::stop(int code) {
    stopped_ = true;
    code_ = code;
}

const SessionPlan* DemoRun::next() {
    if (stopped_) return nullptr;
    // Every walkthrough has ended. summarise() calls stop(), so a further call returns above and
    // the summary is written once.
    if (index_ == files_.size()) {
        summarise();
        return nullptr;
    }
    eng::logInfo("demo: playing {}", files_[index_].stem().string());
    // The caller gets a pointer to this member, which the following next() overwrites. index_
    // stays put until ended(), so each next() must be paired with one ended() or the same
    // walkthrough is handed out again.
    plan_ = planFor(options_, files_[index_]);
    return &plan_;
}

void DemoRun::ended(const SessionResult& r) {
    // Taken before index_ moves on, while it still points at the walkthrough that was played.
    const std::string name = files_[index_].stem().string();
    ++index_;
    // An interrupted walkthrough gets no report or transcript line and is not counted as failed.
    // Stopping here also means no summary is written.
    if (r.stopSignal) {
        eng::logWarning("demo: stopped by signal {} during {}", r.stopSignal, name);
        stop(r.exitCode());
        return;
    }
    outputsFailed_ |= !writeReport(r, options_.demoDir / (name + ".report.json")) || r.failedWrites > 0;
    std::string line = transcriptLine(name, r);
    eng::logInfo("demo: {}", line);
    transcript_ << line << '\n';
    // Flushed after each walkthrough, so the lines so far survive if a later one crashes the
    // process.
    transcript_.flush();
    // Returns before failed_ is raised, so the summary counts this walkthrough as passed.
    if (r.exitCode() == kExitOutputFailed) return;  // played to its end: counted among the outputs
    if (r.exitCode() != kExitOk) ++failed_;
}

void DemoRun::summarise() {
    std::error_code ec;
    // With 12 files and 2 failures this reads "10 of 12 walkthroughs passed".
    std::string summary = fmt::format("{} of {} walkthroughs passed", int(files_.size()) - failed_, files_.size());
    eng::logInfo("demo: {}; screenshots in {}", summary, std::filesystem::absolute(options_.demoDir, ec).string());
    transcript_ << summary << '\n';
    transcript_.flush();
    // A stream's failure state stays set until it is cleared, so this one test also catches
    // transcript lines that failed earlier.
    outputsFailed_ |= !transcript_;
    // A failed walkthrough outranks a failed output: when both happened, the exit code tells of
    // the walkthrough.
    if (failed_ > 0) {
        stop(kExitScriptFailed);
    } else if (outputsFailed_) {
        eng::logError("demo: some of the demo's outputs could not be written into {}", options_.demoDir.string());
        stop(kExitOutputFailed);
    } else {
        stop(kExitOk);
    }
}

}  // namespace app
