// Resource path handling.
#include "engine/core/resources.h"

namespace eng {

// Turns a resource name into a clean relative path and looks for it on disk. find normalizes
// first, so "..\\a//b" is searched as "a/b" under the root, and the order of the extensions
// decides which file wins.
std::string Resources::normalize(std::string_view name) {
    std::string s(name);
    for (auto& c : s)
        if (c == '\\') c = '/';
    std::string out;
    std::size_t i = 0;
    while (i <= s.size()) {
        auto j = s.find('/', i);
        if (j == std::string::npos) j = s.size();
        auto part = s.substr(i, j - i);
        if (!part.empty() && part != "." && part != "..") {
            if (!out.empty()) out += '/';
            out += part;
        }
        i = j + 1;
    }
    return out;
}

std::filesystem::path Resources::find(std::string_view name, const std::vector<std::string>& extensions) const {
    auto rel = normalize(name);
    if (rel.empty()) return {};
    for (const auto& ext : extensions) {
        auto p = root_ / (rel + ext);
        // With an error code, a filesystem error counts as not found instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

}  // namespace eng
