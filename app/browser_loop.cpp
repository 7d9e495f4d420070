// The frame loop given to emscripten_set_main_loop_arg. Its state lives on
// the heap, since main has returned by the time the first frame runs.
#include "app/browser_loop.h"

#ifdef __EMSCRIPTEN__

#include "app/frame_output.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"

#include <emscripten/emscripten.h>

// Through the page's own hook when it has one, which tells it once.
// clang-format off
EM_JS(void, game_tell_page_exit, (int code), {
    if (typeof Module !== "undefined" && Module.gameExit) {
        Module.gameExit(code);
        return;
    }
    window.gameResult = {exitCode: code};
    window.dispatchEvent(new CustomEvent("game-exit", {detail: {exitCode: code}}));
});
// clang-format on

// clang-format off
EM_JS(void, game_tell_page_started, (), { window.gameStarted = true; });
// clang-format on

namespace app {

namespace {

// Wall time a headless turn may take before it hands the page back its event
// loop (so the page stays responsive and a test can read its state).
constexpr double kHeadlessTurnMilliseconds = 10;

struct BrowserRun {
    std::unique_ptr<RunSequence> runs;
    std::unique_ptr<FrameOutput> output;
    std::unique_ptr<eng::SdlInput> platform;
    std::unique_ptr<SessionRun> session;
    bool headless = false;
};

// Moves on to the next session when the current one is over; false when
// there is none left.
bool advance(BrowserRun& run) {
    if (run.session && run.session->ended()) {
        SessionResult result = run.session->finish();
        run.session.reset();
        run.runs->ended(result);
    }
    if (run.session) return true;
    const SessionPlan* plan = run.runs->next();
    if (!plan) return false;
    run.session = std::make_unique<SessionRun>(*plan, *run.output, run.platform.get());
    return true;
}

void endOfRun(BrowserRun* run) {
    emscripten_cancel_main_loop();
    const int code = run->runs->exitCode();
    delete run;  // the platform and the output go; files stay in the page's file system
    eng::logInfo("runner: exit code {}", code);
    tellPageTheRunEnded(code);
}

void turn(void* arg) {
    auto* run = static_cast<BrowserRun*>(arg);
    const double start = emscripten_get_now();
    do {
        if (!advance(*run)) {
            endOfRun(run);
            return;
        }
        if (run->session->ended()) continue;  // finished at the next pass
        if (!run->session->frameDue()) return;
        run->session->frame();
    } while (run->headless && emscripten_get_now() - start < kHeadlessTurnMilliseconds);
}

}  // namespace

void runInBrowser(std::unique_ptr<RunSequence> runs, std::unique_ptr<FrameOutput> output,
                  std::unique_ptr<eng::SdlInput> platform, bool headless) {
    auto* run = new BrowserRun{std::move(runs), std::move(output), std::move(platform), nullptr, headless};
    // Drawn: the browser's animation frames (0 fps). Headless: every turn
    // of the event loop, which animation frames would cap at the display's
    // rate (or stop in a hidden tab).
    emscripten_set_main_loop_arg(turn, run, 0, 0);
    if (headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void tellPageTheRunEnded(int exitCode) { game_tell_page_exit(exitCode); }

void tellPageTheGameStarted() { game_tell_page_started(); }

}  // namespace app

#endif  // __EMSCRIPTEN__
