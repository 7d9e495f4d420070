// Window and context creation on SDL2.
#include "engine/render/gl_window.h"

#include "engine/core/log.h"
#include "engine/render/gl_api.h"

#include <SDL2/SDL.h>

namespace eng {
namespace {

constexpr int kDesktopMajor = 3;
constexpr int kDesktopMinor = 3;
constexpr int kPhoneMajor = 3;
constexpr int kPhoneMinor = 0;

// The video subsystem and the GL driver stay loaded for the whole process
// once a device has started: Mesa leaks inside itself at every unload, and
// reloading it costs more than a device. Only the first start picks the
// video driver.
bool keepVideoLoaded(std::string& error) {
    static const bool loaded = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_LoadLibrary(nullptr);
        return true;
    }();
    if (!loaded) error = std::string("SDL video: ") + SDL_GetError();
    return loaded;
}

#ifdef __EMSCRIPTEN__
// The browser offers WebGL2, which is GLES 3.0; its canvas is the window even
// headless (SDL has no offscreen driver there), and a headless run draws into
// the same offscreen target as on the desktop and never presents.
constexpr bool kDesktopGlAvailable = false;
bool versionAtLeast(int) { return true; }
#else
constexpr bool kDesktopGlAvailable = true;
bool versionAtLeast(int needed) { return epoxy_gl_version() >= needed; }
#endif

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const RenderConfig& config, std::string& error) {
    if (kDesktopGlAvailable && config.headless && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!keepVideoLoaded(error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->headless_ = config.headless;
    w->headlessSize_ = {std::max(config.width, 1), std::max(config.height, 1)};
    for (bool gles : {config.preferGles || !kDesktopGlAvailable, !config.preferGles && kDesktopGlAvailable}) {
        if (w->tryContext(config, gles, error)) return w;
    }
    return nullptr;
}

bool GlWindow::tryContext(const RenderConfig& config, bool gles, std::string& error) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gles ? kPhoneMajor : kDesktopMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? kPhoneMinor : kDesktopMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (headless_) flags |= SDL_WINDOW_HIDDEN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen && !headless_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, headlessSize_.x,
                               headlessSize_.y, flags);
    if (window_ == nullptr) {
        error = std::string("window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    const int needed = gles ? kPhoneMajor * 10 + kPhoneMinor : kDesktopMajor * 10 + kDesktopMinor;
    if (context_ == nullptr || SDL_GL_MakeCurrent(window_, context_) != 0 || !versionAtLeast(needed)) {
        error = std::string(gles ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError();
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    gles_ = gles;
    fullscreen_ = config.fullscreen && !headless_;
    // In the browser the frame loop's own timing stands for vsync.
    if (kDesktopGlAvailable && !headless_ && SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
        logWarning("render: vsync is not available: {}", SDL_GetError());
    return true;
}

GlWindow::~GlWindow() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlWindow::drawableSize() const {
    if (headless_) return headlessSize_;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void GlWindow::swap() {
    if (!headless_) SDL_GL_SwapWindow(window_);
}

void GlWindow::setFullscreen(bool on) {
    if (headless_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("render: could not switch full screen: {}", SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

std::string GlWindow::description() const {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return fmt::format("{} on {} ({}, {})", version != nullptr ? version : "?", renderer != nullptr ? renderer : "?",
                       SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "?",
                       headless_ ? "headless" : "window");
}

}  // namespace eng
