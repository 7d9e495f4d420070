// Plays an input script: taps, drags, holds, swipes, pinches, tilts, shakes,
// keys, waits and log checks, aimed at named objects or screen points. The
// fingers go through eng::Input at the start of each frame, exactly as the
// platform layer would feed real ones, so a script tests what a child does.
//
// A script is JSON: {"scene": "optional name", "steps": [ ... ]}; the step
// kinds are listed in README.md ("Input scripts").
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Engine;

enum class ScriptStatus { Idle, Running, Passed, Failed };

class ScriptPlayer final {
public:
    using ScreenshotHandler = std::function<void(const std::string& name)>;

    explicit ScriptPlayer(Engine& engine);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Reads a script. A malformed one is refused with a log line naming the
    // file and the step, and the player reports Failed with that message.
    bool loadFile(const std::filesystem::path& file);
    bool loadText(std::string_view text, std::string_view source);

    // The scene the script asks for ("" when it names none).
    const std::string& scene() const;
    std::size_t stepCount() const;

    // Makes the engine's event pump play this script (replacing any pump;
    // the app chains it after the platform events instead). The destructor
    // takes the pump back.
    void attach();
    // One frame of the script: call once per frame, at the frame's start.
    void pump(Engine& engine);

    ScriptStatus status() const;
    bool finished() const { return status() == ScriptStatus::Passed || status() == ScriptStatus::Failed; }
    // Why it failed, or a one-line summary when it passed.
    const std::string& message() const;
    static const char* statusName(ScriptStatus status);

    // {"screenshot": name} steps call this; without one they are logged and skipped.
    void setScreenshotHandler(ScreenshotHandler handler);
    // A script still running this many seconds after its first frame fails
    // (0: no limit).
    void setTimeLimit(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
