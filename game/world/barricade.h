// A wooden barricade of the battle: three looks (intact, damaged,
// destroyed) that cannon blasts move through one at a time; destroyed, it no
// longer blocks anything. A cannon dropped onto it sinks in instead of
// resting on top.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace eng {
class SpriteRenderer;
struct Collision2D;
}  // namespace eng

namespace game {

class Barricade final : public eng::Component {
    ENG_COMPONENT(Barricade)
public:
    static constexpr int kDestroyedStage = 2;
    static constexpr const char* kTag = "Barrier";

    eng::Handle<eng::SpriteRenderer> spriteRenderer;  // own renderer, on the first frame
    std::vector<std::string> spriteArray;             // the looks by stage: intact, damaged, destroyed
    int stage = 0;

    // One blast: the next look; the destroyed look opens the way.
    void ChangeSprite();

    void awake() override;
    void onCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
