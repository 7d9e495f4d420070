// Names the render components share with scenes and game code, written once.
#pragma once

namespace eng::render_names {

// The camera carrying this tag is the main camera; without one, the first camera found.
inline constexpr const char* kMainCameraTag = "MainCamera";

}  // namespace eng::render_names
