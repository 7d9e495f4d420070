// The demo: every walkthrough in turn, each in a fresh engine, with a
// transcript line and a closing screenshot per walkthrough.
#pragma once

#include "app/runner_options.h"

namespace eng {
class SdlInput;
}

namespace app {

class FrameOutput;

// The exit code: kExitScriptFailed when any walkthrough failed.
int runDemo(const RunnerOptions& options, FrameOutput& output, eng::SdlInput* platform);

}  // namespace app
