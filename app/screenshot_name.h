// A script names its screenshots, and the runner writes them into the run's
// screenshot folder: a name is taken only when it stays inside that folder.
#pragma once

#include <string_view>

namespace app {

// True for a plain file name: not empty, no path separator, no "..", no NUL.
bool isPlainFileName(std::string_view name);

}  // namespace app
