// The bread taken by the child: instead of vanishing it jumps, swells and
// flies up as it fades. The rules still see the bread gone at once (it is
// deactivated or destroyed as before); what flies is a stand-in with the
// bread's picture, which removes itself.
#pragma once

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace game {

class BreadCollect final {
public:
    static constexpr float kSwellSeconds = 0.12f;
    static constexpr float kSwellScale = 1.35f;  // of the bread's size
    static constexpr float kFlySeconds = 0.45f;
    static constexpr float kFlyUp = 1.4f;  // world units

    // Plays over `bread` where it is now; nothing when it shows no sprite.
    static void play(eng::Engine& engine, const eng::GameObject& bread);
};

}  // namespace game
