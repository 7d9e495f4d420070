// The fades of the menus and the levels: a full-screen black image that fades
// out as a scene opens and fades in before the next one loads. One fade out
// at a time: while the mask shows, a second request is ignored, so two quick
// presses never start two loads. Both run on unscaled time, so a paused game
// still fades. A scene that does not open (missing, malformed, refused) never
// leaves the screen black: the mask lifts again and the screen that asked
// goes on, so a child always has a way back by touch.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Engine;
}
namespace eng::ui {
class Image;
}

namespace game {

class MaskFade final {
public:
    // How long the black takes to lift after a scene did not open.
    static constexpr float kRefusedLiftSeconds = 0.4f;

    // From opaque black to clear over `seconds`, then the mask hides. Without
    // a mask nothing happens.
    static void in(eng::Engine& engine, eng::ui::Image* mask, float seconds);
    // From clear to opaque black, then `load` runs (it asks for `scene`).
    // When the scene has not replaced this one once the load had its chance
    // (no load pending, no transition running), the mask lifts again and
    // `refused` runs. False, and nothing happens, while the mask already
    // shows. Without a mask `load` runs at once: the child still gets where
    // the button leads.
    static bool out(eng::Engine& engine, eng::ui::Image* mask, float seconds, const std::string& scene,
                    std::function<void()> load, std::function<void()> refused = {});
};

}  // namespace game
