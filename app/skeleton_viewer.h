// The skeleton viewer: a plain scene with a camera and one skeleton playing
// an animation, for looking at characters (`game --skeleton general --animation walk`).
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace app {

// Builds the viewer's scene; false (with a log line) when the skeleton
// cannot be loaded.
bool loadSkeletonViewer(eng::Engine& engine, const std::string& skeleton, const std::string& animation);

}  // namespace app
