// Resident memory from /proc (now) and getrusage (the peak). The browser has
// neither: there the page's WebAssembly memory stands for both, since it
// holds everything the game has and only ever grows.
#include "app/process_memory.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#else
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#endif

namespace app {

namespace {
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
#ifndef __EMSCRIPTEN__
constexpr double kKilobytesPerMegabyte = 1024.0;
#endif
}  // namespace

#ifdef __EMSCRIPTEN__

double residentMegabytes() { return double(emscripten_get_heap_size()) / kBytesPerMegabyte; }

double peakResidentMegabytes() { return residentMegabytes(); }

#else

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

#endif

}  // namespace app
