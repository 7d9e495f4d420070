// SIGTERM and SIGINT end a run cleanly: the frame loop sees the request at
// the next frame, the run ends as if its limit was reached and the store is
// saved. Without this a headless run had no window to turn them into a quit,
// and SDL's own handlers swallowed them.
#pragma once

namespace app {

// Installs the handlers (before SDL starts, so SDL keeps its hands off).
void installStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();

// The exit code of a run stopped by a signal, as a shell reports it.
inline constexpr int kExitSignalBase = 128;

}  // namespace app
