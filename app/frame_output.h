// Where frames go: each session's engine gets the render system (a window, or
// an offscreen image when headless). The runner asks it for screenshots and
// fullscreen.
#pragma once

#include <filesystem>
#include <memory>

namespace eng {
class Engine;
}

namespace app {

class FrameOutput final {
public:
    // Headless, frames are drawn only when saved unless drawEveryFrame.
    static std::unique_ptr<FrameOutput> open(bool headless, const std::filesystem::path& assets,
                                             bool drawEveryFrame = false, int width = 1280, int height = 720);
    ~FrameOutput();
    FrameOutput(const FrameOutput&) = delete;
    FrameOutput& operator=(const FrameOutput&) = delete;

    // Joins a session's engine (installing its rendering), and leaves it
    // before that engine goes.
    void attach(eng::Engine& engine);
    void detach();

    // False when nothing is drawn (no GL context could be made).
    bool drawing() const;
    // Logs and gives false when there is nothing to save.
    bool savePng(const std::filesystem::path& file);
    void toggleFullscreen();
    // Waits until everything drawn so far is done (the run's end).
    void finish();

private:
    struct State;
    explicit FrameOutput(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace app
