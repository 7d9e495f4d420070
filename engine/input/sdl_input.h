// The platform layer's input: SDL's events turned into eng::Input calls, so
// the rest of the engine never sees SDL. Fingers land as touches (origin at
// the bottom-left, in window pixels); the mouse acts as finger 0 while no
// real finger is down; keys go by SDL's key names. Device tilt comes from the
// accelerometer where there is one, else from the arrow keys and "K" (shake).
#pragma once

#include <memory>
#include <string>

namespace eng {

class Engine;

class SdlInput final {
public:
    // Starts SDL's video, event and sensor parts. Null, with a log line, when
    // SDL cannot start (the app then runs without platform input).
    static std::unique_ptr<SdlInput> start();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Drains SDL's queue into the engine's input; call at the frame's start.
    // A closed window asks the engine to quit.
    void pump(Engine& engine);

    bool hasAccelerometer() const;
    // A window without drawing, for windowed runs that have no renderer, so
    // there is something to type into and to close.
    bool openBareWindow(const std::string& title, int width, int height);

private:
    struct Impl;
    explicit SdlInput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
