// Entry point of the game executable: reads the command line, starts the
// platform input and the renderer, then plays one session or the demo (in
// the browser, handing the sessions to its frame loop).
#include "app/browser_loop.h"
#include "app/demo_mode.h"
#include "app/frame_output.h"
#include "app/run_sequence.h"
#include "app/runner_options.h"
#include "app/single_run.h"
#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"

#include <cstdlib>

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    app::tellPageTheGameStarted();
#endif
    auto parsed = app::parseOptions(argc, argv);
    if (!parsed.options) {
#ifdef __EMSCRIPTEN__
        app::tellPageTheRunEnded(parsed.exitCode);
#endif
        return parsed.exitCode;
    }
    const app::RunnerOptions& o = *parsed.options;

    app::installStopSignals();
    if (!o.logFile.empty()) eng::Log::get().openFile(o.logFile.string());
#ifndef __EMSCRIPTEN__
    // Both must be in place before SDL or OpenAL first look at them.
    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (o.noAudio) setenv("ALSOFT_DRIVERS", "null", 1);
#endif
    std::error_code ec;
    if (!std::filesystem::is_directory(o.assets, ec))
        eng::logError("runner: no asset folder at {} (see --assets)", o.assets.string());

    std::unique_ptr<eng::SdlInput> platform;
    if (!o.headless) platform = eng::SdlInput::start();
    auto output = app::FrameOutput::open(o.headless, o.assets, o.drawEveryFrame, o.width, o.height);

    std::unique_ptr<app::RunSequence> runs;
    if (o.demo)
        runs = std::make_unique<app::DemoRun>(o);
    else
        runs = std::make_unique<app::SingleRun>(o);
#ifdef __EMSCRIPTEN__
    app::runInBrowser(std::move(runs), std::move(output), std::move(platform), o.headless);
    return app::kExitOk;  // the page hears the run's own code when it ends
#else
    return app::runAll(*runs, *output, platform.get());
#endif
}
