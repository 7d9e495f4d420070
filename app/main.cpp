// Entry point of the game executable: reads the command line, starts the
// platform input and the renderer, then plays one session or the demo.
#include "app/demo_mode.h"
#include "app/frame_output.h"
#include "app/run_report.h"
#include "app/runner_options.h"
#include "app/session.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"

#include <cstdlib>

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
    return plan;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const app::RunnerOptions& o = *parsed.options;

    if (!o.logFile.empty()) eng::Log::get().openFile(o.logFile.string());
    // Both must be in place before SDL or OpenAL first look at them.
    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (o.noAudio) setenv("ALSOFT_DRIVERS", "null", 1);
    std::error_code ec;
    if (!std::filesystem::is_directory(o.assets, ec))
        eng::logError("runner: no asset folder at {} (see --assets)", o.assets.string());

    std::unique_ptr<eng::SdlInput> platform;
    if (!o.headless) platform = eng::SdlInput::start();
    auto output = app::FrameOutput::open(o.headless, o.assets, o.drawEveryFrame);

    if (o.demo) return app::runDemo(o, *output, platform.get());

    app::SessionResult result = app::runSession(planFor(o), *output, platform.get());
    if (!o.reportFile.empty()) app::writeReport(result, o.reportFile);
    eng::logInfo("runner: ended in '{}' after {} frames ({:.2f} s simulated)", result.scene, result.frames,
                 result.seconds);
    return result.exitCode();
}
