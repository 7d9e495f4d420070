// Screenshot names from scripts.
#include "app/screenshot_name.h"

namespace app {

// Judges the text alone, never the disk, so even "a..b" is refused.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // The length 3 keeps the NUL in the searched set.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

}  // namespace app
