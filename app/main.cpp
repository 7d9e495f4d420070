// Entry point of the game executable: reads the command line, starts the
// platform input and the renderer, then plays one session or the demo.
#include "app/demo_mode.h"
#include "app/frame_output.h"
#include "app/monkey.h"
#include "app/run_report.h"
#include "app/runner_options.h"
#include "app/session.h"
#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"

#include <cstdlib>
#include <fstream>

namespace {

std::filesystem::path walkthroughFile(const app::RunnerOptions& o) {
    std::filesystem::path direct(o.walkthrough);
    std::error_code ec;
    if (direct.extension() == ".json" && std::filesystem::is_regular_file(direct, ec)) return direct;
    return o.assets / "walkthroughs" / (o.walkthrough + ".json");
}

app::SessionPlan planFor(const app::RunnerOptions& o) {
    app::SessionPlan plan;
    plan.engine.assetDir = o.assets;
    plan.engine.dataDir = o.dataDir;
    plan.engine.seed = o.seed;
    plan.engine.headless = o.headless;
    plan.scene = o.scene;
    plan.sceneGiven = o.sceneGiven;
    if (!o.script.empty()) plan.script = o.script;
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
        plan.scriptText = app::monkeyScript({*o.monkey, o.seed, o.sceneGiven ? o.scene : std::string()});
        plan.script = o.monkeyScript.empty() ? std::filesystem::path("monkey") : o.monkeyScript;
    }
    return plan;
}

// Writes the monkey's script before the run, so a crash still leaves it behind.
bool writeMonkeyScript(const app::SessionPlan& plan, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << plan.scriptText;
    out.flush();
    if (!out) {
        eng::logError("runner: cannot write the monkey's script to {}", file.string());
        return false;
    }
    eng::logInfo("runner: the monkey's events are in {} (replay with --script)", file.string());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const app::RunnerOptions& o = *parsed.options;

    app::installStopSignals();
    if (!o.logFile.empty()) eng::Log::get().openFile(o.logFile.string());
    // Both must be in place before SDL or OpenAL first look at them.
    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (o.noAudio) setenv("ALSOFT_DRIVERS", "null", 1);
    std::error_code ec;
    if (!std::filesystem::is_directory(o.assets, ec))
        eng::logError("runner: no asset folder at {} (see --assets)", o.assets.string());

    std::unique_ptr<eng::SdlInput> platform;
    if (!o.headless) platform = eng::SdlInput::start();
    auto output = app::FrameOutput::open(o.headless, o.assets, o.drawEveryFrame, o.width, o.height);

    if (o.demo) return app::runDemo(o, *output, platform.get());

    const app::SessionPlan plan = planFor(o);
    const bool monkeyWritten = o.monkeyScript.empty() || writeMonkeyScript(plan, o.monkeyScript);
    app::SessionResult result = app::runSession(plan, *output, platform.get());
    const bool reportWritten = o.reportFile.empty() || app::writeReport(result, o.reportFile);
    eng::logInfo("runner: ended in '{}' after {} frames ({:.2f} s simulated)", result.scene, result.frames,
                 result.seconds);
    int code = result.exitCode();
    if (code == app::kExitOk && !(monkeyWritten && reportWritten)) code = app::kExitOutputFailed;
    if (code == app::kExitOutputFailed) eng::logError("runner: some of the run's outputs could not be written");
    return code;
}
