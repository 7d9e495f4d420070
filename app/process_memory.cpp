// Resident memory from /proc (now) and getrusage (the peak).
#include "app/process_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace app {

namespace {
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr double kKilobytesPerMegabyte = 1024.0;
}  // namespace

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / kBytesPerMegabyte;
}

double peakResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return double(usage.ru_maxrss) / kKilobytesPerMegabyte;  // Linux gives kilobytes
}

}  // namespace app
