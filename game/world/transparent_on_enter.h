// A zone the general walks into: the sprite in front of him fades almost
// away and the follow camera closes in, and both come back when he leaves.
// In its reverse form the sprite is an interior hidden from outside that
// shows only while he is inside, and the camera is left alone. The zone has
// no count of who is inside: the first leave restores it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace eng

namespace game {

class TransparentOnEnter final : public eng::Component {
    ENG_COMPONENT(TransparentOnEnter)
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kInsideAlpha = 0.1f;         // the front sprite while he is behind it
    static constexpr float kReverseInsideAlpha = 0.8f;  // the interior while he is inside
    static constexpr float kZoomIn = 2.3f;              // follow camera half-heights, units
    static constexpr float kZoomOut = 3.5f;
    static constexpr float kZoomSeconds = 1.5f;

    bool reverse = false;

    void start() override;
    void onTriggerEnter2D(eng::Collider2D& other) override;
    void onTriggerExit2D(eng::Collider2D& other) override;

private:
    void fadeTo(float alpha);
    void zoomTo(float size);

    eng::Handle<eng::BoxCollider2D> bc;
    eng::Handle<eng::SpriteRenderer> sprRend;
};

}  // namespace game
