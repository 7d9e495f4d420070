// The runner's command line: what to play, for how long, and where its
// screenshots, log and report go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptFailed = 1;
inline constexpr int kExitBadOptions = 2;
inline constexpr int kExitSceneFailed = 3;   // the first scene could not be loaded at all
inline constexpr int kExitOutputFailed = 4;  // a screenshot, report, transcript or script could not be written

inline constexpr const char* kDefaultScene = "Start";

struct RunnerOptions {
    std::string scene = kDefaultScene;
    bool sceneGiven = false;
    bool headless = false;        // decided: asked for, or no display
    bool drawEveryFrame = false;  // headless: draw every frame, not only the saved ones
    int width = 1280;             // of the window or the headless image, in pixels
    int height = 720;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;  // simulated
    int fps = 60;                   // headless frame rate
    std::string script;
    std::string walkthrough;
    std::optional<std::int64_t> monkey;  // random events to play
    std::filesystem::path monkeyScript;  // where the monkey's events are written as a script
    bool demo = false;
    std::filesystem::path demoDir = "demo";
    std::filesystem::path screenshot;   // at the end
    std::filesystem::path screenshots;  // a folder for the periodic ones
    double every = 1;                   // seconds between periodic screenshots
    std::filesystem::path logFile;
    std::filesystem::path reportFile;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;
    bool dataDirGiven = false;
    bool noAudio = false;
    std::filesystem::path assets;
    // The skeleton viewer: a skeleton file (or name) playing one animation.
    std::string skeleton;
    std::string animation = "idle";
};

struct ParsedOptions {
    std::optional<RunnerOptions> options;  // none: exit with `exitCode` (help, bad options)
    int exitCode = kExitOk;
};

ParsedOptions parseOptions(int argc, char** argv);

// True when a window can be opened (DISPLAY or WAYLAND_DISPLAY set).
bool displayAvailable();

}  // namespace app
