// The menus' fades: a full-screen black image that fades out as a scene
// opens and fades in before the next one loads. One fade out at a time: while
// the mask shows, a second request is ignored, so two quick presses never
// start two loads. Both run on unscaled time, so a paused game still fades.
#pragma once

#include <functional>

namespace eng {
class Engine;
}
namespace eng::ui {
class Image;
}

namespace game {

class MaskFade final {
public:
    // From opaque black to clear over `seconds`, then the mask hides. Without
    // a mask nothing happens.
    static void in(eng::Engine& engine, eng::ui::Image* mask, float seconds);
    // From clear to opaque black, then `then` runs (it loads the next scene).
    // False, and nothing happens, while the mask already shows. Without a mask
    // `then` runs at once: the child still gets where the button leads.
    static bool out(eng::Engine& engine, eng::ui::Image* mask, float seconds, std::function<void()> then);
};

}  // namespace game
