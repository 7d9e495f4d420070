// The desktop's loop over the sessions of a run.
#include "app/run_sequence.h"

namespace app {

int runAll(RunSequence& runs, FrameOutput& output, eng::SdlInput* platform) {
    while (const SessionPlan* plan = runs.next()) runs.ended(runSession(*plan, output, platform));
    return runs.exitCode();
}

}  // namespace app
