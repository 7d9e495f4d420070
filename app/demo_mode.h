// The demo: every walkthrough in turn, each in a fresh engine, with a
// transcript line and a closing screenshot per walkthrough.
#pragma once

#include "app/run_sequence.h"
#include "app/runner_options.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <vector>

namespace app {

// Its exit code: kExitScriptFailed when any walkthrough failed,
// kExitOutputFailed when its folder or an output could not be written.
class DemoRun final : public RunSequence {
public:
    // Makes the demo's folder and transcript and lists the walkthroughs.
    explicit DemoRun(const RunnerOptions& options);

    const SessionPlan* next() override;
    void ended(const SessionResult& result) override;
    int exitCode() const override { return code_; }

private:
    void stop(int code);
    void summarise();

    RunnerOptions options_;
    std::vector<std::filesystem::path> files_;
    std::size_t index_ = 0;
    SessionPlan plan_;
    std::ofstream transcript_;
    int failed_ = 0;
    bool outputsFailed_ = false;
    bool stopped_ = false;
    int code_ = kExitOk;
};

}  // namespace app
