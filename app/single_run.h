// A plain run: one session from the command line (a scene, a script, a
// walkthrough or the monkey), its report and the run's closing log line.
#pragma once

#include "app/run_sequence.h"
#include "app/runner_options.h"

namespace app {

class SingleRun final : public RunSequence {
public:
    // Writes the monkey's script at once, so a crash still leaves it behind.
    explicit SingleRun(const RunnerOptions& options);

    const SessionPlan* next() override;
    void ended(const SessionResult& result) override;
    int exitCode() const override { return code_; }

private:
    RunnerOptions options_;
    SessionPlan plan_;
    bool given_ = false;
    bool monkeyWritten_ = true;
    int code_ = kExitOk;
};

}  // namespace app
