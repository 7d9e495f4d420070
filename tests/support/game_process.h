// Helpers for tests that run the game executable as a child process.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

// The executable sits at the top of the build tree, beside build/assets
// (GAME_EXECUTABLE overrides, for runs from elsewhere).
inline std::filesystem::path gameExecutable() {
    if (const char* e = std::getenv("GAME_EXECUTABLE"); e && *e) return e;
    return std::filesystem::path(GAME_ASSET_DIR).parent_path() / "game";
}

// The environment of every game process a test starts: offscreen video,
// silent audio, and a small software-rasteriser thread pool, so that tests
// running side by side do not start a thread per core each.
inline constexpr const char* kGameEnvironment = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2";

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace test
