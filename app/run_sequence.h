// The sessions one command line plays, in order, and what the end of each
// writes: a plain run is one session, the demo one per walkthrough. The
// desktop plays them in a loop of its own; the browser frame by frame from
// its animation frames.
#pragma once

#include "app/session.h"

namespace app {

class RunSequence {
public:
    virtual ~RunSequence() = default;
    // The next session to play, or none once all have been played (or one
    // asked to stop the rest). Valid until the next call.
    virtual const SessionPlan* next() = 0;
    // The session just played ended so: its report, transcript and log lines.
    virtual void ended(const SessionResult& result) = 0;
    // The process's exit code, once next() has given none.
    virtual int exitCode() const = 0;
};

// Plays every session to its end; gives the exit code.
int runAll(RunSequence& runs, FrameOutput& output, eng::SdlInput* platform);

}  // namespace app
