// The browser owns the frame loop: the runner hands it its sessions and
// returns from main; each animation frame (or, headless, each turn of the
// page's event loop) plays frames, and the run's end is told to the page.
#pragma once

#include "app/run_sequence.h"

#include <memory>

namespace eng {
class SdlInput;
}

namespace app {

class FrameOutput;

// Headless, a turn plays as many frames as fit in about 10 ms of wall time;
// drawn, one per animation frame. At the end the loop is cancelled, and the
// page hears the exit code (see tellPageTheRunEnded).
void runInBrowser(std::unique_ptr<RunSequence> runs, std::unique_ptr<FrameOutput> output,
                  std::unique_ptr<eng::SdlInput> platform, bool headless);

// Sets window.gameResult = {exitCode} and dispatches the 'game-exit' event
// with the same detail. For runs that end before any loop (bad options).
void tellPageTheRunEnded(int exitCode);
// Sets window.gameStarted: the assets and the store are there, main runs.
void tellPageTheGameStarted();

}  // namespace app
