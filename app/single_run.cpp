// The plan of a plain run, taken from the command line.
#include "app/single_run.h"

#include "app/monkey.h"
#include "app/run_report.h"
#include "engine/core/log.h"

#include <fstream>

namespace app {

namespace {

// Turns the parsed options into one session plan, hands it out once and settles the exit code when
// the session is over. The constructor builds the plan and writes the monkey's script if a file
// was asked for. next() then gives the plan, and null after that; ended() writes the report and
// folds failed writes into the code.
std::filesystem::path walkthroughFile(const RunnerOptions& o) {
    std::filesystem::path direct(o.walkthrough);
    std::error_code ec;
    if (direct.extension() == ".json" && std::filesystem::is_regular_file(direct, ec)) return direct;
    // A bare name such as "intro" becomes walkthroughs/intro.json under the assets.
    return o.assets / "walkthroughs" / (o.walkthrough + ".json");
}

SessionPlan planFor(const RunnerOptions& o) {
    SessionPlan plan;
    plan.engine.assetDir = o.assets;
    plan.engine.dataDir = o.dataDir;
    plan.engine.seed = o.seed;
    plan.engine.headless = o.headless;
    plan.scene = o.scene;
    plan.sceneGiven = o.sceneGiven;
    if (!o.script.empty()) plan.script = o.script;
    // Set after the script, so a walkthrough wins when both are given.
    if (!o.walkthrough.empty()) plan.script = walkthroughFile(o);
    plan.frames = o.frames;
    plan.seconds = o.seconds;
    plan.fps = o.fps;
    plan.noAudio = o.noAudio;
    plan.screenshot = o.screenshot;
    plan.screenshots = o.screenshots;
    plan.every = o.every;
    plan.skeleton = o.skeleton;
    plan.animation = o.animation;
    if (o.monkey) {
        plan.scriptText = monkeyScript({*o.monkey, o.seed, o.sceneGiven ? o.scene : std::string()});
        // The session plays scriptText when there is any; the path then only labels it.
        plan.script = o.monkeyScript.empty() ? std::filesystem::path("monkey") : o.monkeyScript;
    }
    return plan;
}

bool writeMonkeyScript(const SessionPlan& plan, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << plan.scriptText;
    // Flushed before the test, so that a failed write of buffered text shows in the stream's
    // state.
    out.flush();
    if (!out) {
        eng::logError("runner: cannot write the monkey's script to {}", file.string());
        return false;
    }
    eng::logInfo("runner: the monkey's events are in {} (replay with --script)", file.string());
    return true;
}

}  // namespace

SingleRun::SingleRun(const RunnerOptions& options) : options_(options), plan_(planFor(options)) {
    if (!options_.monkeyScript.empty()) monkeyWritten_ = writeMonkeyScript(plan_, options_.monkeyScript);
}

const SessionPlan* SingleRun::next() {
    if (given_) return nullptr;
    given_ = true;
    return &plan_;
}

void SingleRun::ended(const SessionResult& result) {
    const bool reportWritten = options_.reportFile.empty() || writeReport(result, options_.reportFile);
    eng::logInfo("runner: ended in '{}' after {} frames ({:.2f} s simulated)", result.scene, result.frames,
                 result.seconds);
    code_ = result.exitCode();
    // The session's own failure comes first: a failed script stays 1 even if the report could not
    // be written, while 0 becomes 4.
    if (code_ == kExitOk && !(monkeyWritten_ && reportWritten)) code_ = kExitOutputFailed;
    if (code_ == kExitOutputFailed) eng::logError("runner: some of the run's outputs could not be written");
}

}  // namespace app
