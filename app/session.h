// One run of the game: an engine, its first scene, an optional input script,
// a frame loop (fixed frame time headless, real time in a window) and what
// the report needs at the end. The demo runs one session per walkthrough.
#pragma once

#include "engine/core/engine.h"
#include "engine/services/report_values.h"
#include "engine/services/script_player.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class SdlInput;
}

namespace app {

class FrameOutput;

struct SessionPlan {
    eng::EngineConfig engine;
    std::string scene;        // a name or a file; empty: the script's, else the start scene
    bool sceneGiven = false;  // asked for by name: no falling back to another scene
    std::filesystem::path script;
    std::string scriptText;  // a script given as text (the monkey's); plays with no time limit
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;  // simulated
    int fps = 60;
    bool noAudio = false;
    std::filesystem::path screenshot;   // at the end
    std::filesystem::path screenshots;  // periodic ones, and the script's own
    double every = 1;
    std::string shotPrefix = "shot";  // periodic screenshots are <prefix>_0001.png...
    std::string scriptShotPrefix;     // a script's {"screenshot": name} is <prefix><name>.png
    std::string skeleton;             // the skeleton viewer instead of a scene
    std::string animation;
};

struct SessionResult {
    std::string scene;  // active at the end
    std::uint64_t frames = 0;
    double seconds = 0;  // simulated
    double wallSeconds = 0;
    std::size_t logLines = 0;
    bool firstSceneFailed = false;
    bool scriptRan = false;
    eng::ScriptStatus scriptStatus = eng::ScriptStatus::Idle;
    std::string scriptMessage;
    int failedWrites = 0;  // screenshots that could not be written, or were refused
    int stopSignal = 0;    // SIGTERM or SIGINT ended the run
    std::vector<std::pair<std::string, eng::ReportValue>> values;  // isWin, isFail and the game's own

    int exitCode() const;
};

// Runs until a limit, the script's end or the window closing.
SessionResult runSession(const SessionPlan& plan, FrameOutput& output, eng::SdlInput* platform);

// The same run frame by frame, for a host that owns the loop and calls back
// once per display frame (the browser): set up when made, a frame per call
// while not ended, then finished once. The plan must outlive the run.
class SessionRun final {
public:
    SessionRun(const SessionPlan& plan, FrameOutput& output, eng::SdlInput* platform);
    ~SessionRun();
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    // A limit reached, the script over or a quit asked for.
    bool ended() const;
    // False while a window's target frame rate says to wait.
    bool frameDue() const;
    void frame();
    // Takes the last screenshot, ends the engine and gives the result.
    SessionResult finish();

private:
    class Loop;
    friend SessionResult runSession(const SessionPlan&, FrameOutput&, eng::SdlInput*);
    std::unique_ptr<Loop> loop_;
};

}  // namespace app
