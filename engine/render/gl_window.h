// The SDL window and its GL context (desktop GL 3.3 core or GLES 3.0). The
// headless path is the same code on SDL's offscreen driver.
#pragma once

#include "engine/render/render_config.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

class GlWindow final {
public:
    // Gives nothing and fills error when no window or context can be made.
    static std::unique_ptr<GlWindow> open(const RenderConfig& config, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool gles() const { return gles_; }
    bool headless() const { return headless_; }
    glm::ivec2 drawableSize() const;
    void swap();
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    std::string description() const;

private:
    GlWindow() = default;
    bool tryContext(const RenderConfig& config, bool gles, std::string& error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool headless_ = false;
    bool fullscreen_ = false;
    glm::ivec2 headlessSize_{0};
};

}  // namespace eng
