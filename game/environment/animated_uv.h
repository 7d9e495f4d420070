// Scrolls the texture of a quad's material upwards by itself (water, a
// waterfall, haze), half the texture's height per second of game time, so
// it stops when the game is paused.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <memory>

namespace eng {
class Material;
}

namespace game {

class AnimatedUV final : public eng::Component {
    ENG_COMPONENT(AnimatedUV)
public:
    static constexpr float kScrollSpeed = 0.5f;  // texture heights per second

    eng::Handle<eng::GameObject> quad;  // this object when not set
    eng::Handle<eng::Component> quadRenderer;
    float scrollSpeed = kScrollSpeed;

    void start() override;
    void update() override;
    // The material that scrolls; null before start or without a renderer.
    const eng::Material* material() const { return material_.get(); }

private:
    std::shared_ptr<eng::Material> material_;
};

}  // namespace game
