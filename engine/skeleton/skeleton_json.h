// Reads our JSON skeleton files (assets/skeletons/<name>.json). A malformed
// file is refused whole with one error naming the file and the place in it.
#pragma once

#include "engine/skeleton/skeleton_data.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Resources;

class SkeletonJson final {
public:
    // Parses a skeleton; on failure gives null and, when asked, the error
    // text ("general.json: bones[3]: expected a string 'name'").
    static std::shared_ptr<SkeletonData> parse(std::string_view text, const std::string& fileName,
                                               std::string* error = nullptr);
    // Loads skeletons/<name>.json through the resource cache; a missing or
    // malformed file logs one error and gives null (cached, so once).
    static std::shared_ptr<const SkeletonData> load(Resources& resources, std::string_view name);
};

}  // namespace eng
