// How the renderer starts: window or headless, size, and quality.
#pragma once

#include <string>

namespace eng {

struct RenderConfig {
    bool headless = false;  // offscreen context; drawing goes into an image of width x height
    int width = 1280;
    int height = 720;
    std::string title = "Juego";
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool fullscreen = false;
    std::string assetFolder = "assets";
    bool preferGles = false;  // try OpenGL ES 3.0 before desktop GL 3.3
    bool highQuality = true;
    int msaaSamples = 4;  // used in high quality
    // Headless only: a frame is drawn only when asked for (a screenshot, or
    // RenderSystem::renderFrame), not at every step, and the GL context is
    // made for the first one. The game's logic never depends on drawing, so
    // a run plays the same either way, at a small fraction of the cost.
    bool drawOnDemand = false;
};

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;  // sprite cells, glyphs and line segments
    int vertices = 0;
    int passes = 0;  // camera passes and blits
};

}  // namespace eng
