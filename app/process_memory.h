// The process's memory, for the run report: what it holds now and the most
// it has held, so a soak can tell a leak from a high-water mark.
#pragma once

namespace app {

// Resident set now, in MiB (0 when the system cannot say).
double residentMegabytes();
// The largest resident set so far, in MiB.
double peakResidentMegabytes();

}  // namespace app
