// The stop request is one flag written by the handler and read by the loop.
// A browser sends no signals: there the run never asks and nothing stops it.
#include "app/stop_signals.h"

#ifndef __EMSCRIPTEN__
#include <csignal>
#include <cstdlib>
#endif

namespace app {

#ifdef __EMSCRIPTEN__

void installStopSignals() {}

int stopSignal() { return 0; }

#else

namespace {
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int signal) { gStopSignal = signal; }
}  // namespace

void installStopSignals() {
    // SDL would turn these into quit events, which nothing polls headless.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // A second one ends the process at once, for a stop that itself hangs.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int stopSignal() { return gStopSignal; }

#endif

}  // namespace app
