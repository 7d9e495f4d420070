// Demo mode: plays assets/walkthroughs/*.json one after another.
#include "app/demo_mode.h"

#include "app/run_report.h"
#include "app/session.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <tuple>
#include <vector>

namespace app {

namespace {

// Where a walkthrough comes in the game's own order: the start, the menus,
// the levels by number (each won before it is failed), the samples last.
struct DemoPlace {
    int group;
    int level;
    std::string name;
    bool operator<(const DemoPlace& o) const {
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
    if (name.starts_with("level") && std::sscanf(digits, "%d", &level) == 1) return {kLevels, level, name};
    return {kOthers, 0, name};
}

std::vector<std::filesystem::path> walkthroughs(const std::filesystem::path& assets) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(assets / "walkthroughs", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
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
    plan.screenshot = o.demoDir / (name + ".png");
    plan.screenshots = o.screenshots.empty() ? o.demoDir : o.screenshots;
    // Periodic screenshots only when asked for; the script's own always.
    plan.every = o.screenshots.empty() ? 0 : o.every;
    plan.shotPrefix = name;
    plan.scriptShotPrefix = name + "_";
    return plan;
}

}  // namespace

int runDemo(const RunnerOptions& o, FrameOutput& output, eng::SdlInput* platform) {
    // Everything the demo makes goes into its folder: without one, playing on
    // would only fail every write.
    std::error_code ec;
    std::filesystem::create_directories(o.demoDir, ec);
    if (!std::filesystem::is_directory(o.demoDir, ec)) {
        eng::logError("demo: cannot write into {}: it is not a folder and cannot be made one", o.demoDir.string());
        return kExitOutputFailed;
    }
    std::ofstream transcript(o.demoDir / "transcript.txt");
    if (!transcript) {
        eng::logError("demo: cannot write {}", (o.demoDir / "transcript.txt").string());
        return kExitOutputFailed;
    }

    auto files = walkthroughs(o.assets);
    if (files.empty()) eng::logWarning("demo: no walkthroughs under {}", (o.assets / "walkthroughs").string());
    int failed = 0;
    bool outputsFailed = false;
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        eng::logInfo("demo: playing {}", name);
        SessionResult r = runSession(planFor(o, file), output, platform);
        if (r.stopSignal) {
            eng::logWarning("demo: stopped by signal {} during {}", r.stopSignal, name);
            return r.exitCode();
        }
        outputsFailed |= !writeReport(r, o.demoDir / (name + ".report.json")) || r.failedWrites > 0;
        std::string line = transcriptLine(name, r);
        eng::logInfo("demo: {}", line);
        transcript << line << '\n';
        transcript.flush();
        if (r.exitCode() == kExitOutputFailed) continue;  // played to its end: counted among the outputs
        if (r.exitCode() != kExitOk) ++failed;
    }
    std::string summary = fmt::format("{} of {} walkthroughs passed", int(files.size()) - failed, files.size());
    eng::logInfo("demo: {}; screenshots in {}", summary, std::filesystem::absolute(o.demoDir, ec).string());
    transcript << summary << '\n';
    transcript.flush();
    outputsFailed |= !transcript;
    if (failed > 0) return kExitScriptFailed;
    if (outputsFailed) {
        eng::logError("demo: some of the demo's outputs could not be written into {}", o.demoDir.string());
        return kExitOutputFailed;
    }
    return kExitOk;
}

}  // namespace app
