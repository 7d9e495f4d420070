// The end-of-run report as JSON (--report) and the demo's transcript lines.
#pragma once

#include "app/session.h"

#include <filesystem>
#include <string>

namespace app {

// Logs and gives false when the file cannot be written.
bool writeReport(const SessionResult& result, const std::filesystem::path& file);
// "sample_timers: passed (3 steps in 2.1 s) after 130 frames, 2.17 s"
std::string transcriptLine(const std::string& name, const SessionResult& result);

}  // namespace app
