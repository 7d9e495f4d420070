// Marks a piece of ground as unsafe: while the general touches it he walks
// carefully, whatever its slope.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class MoveToClickInput;

class UnsafeTerrain final : public eng::Component {
    ENG_COMPONENT(UnsafeTerrain)
public:
    eng::Handle<MoveToClickInput> moveScript;  // looked up on the first frame

    void start() override;
    void onCollisionEnter2D(const eng::Collision2D& collision) override;
    void onCollisionExit2D(const eng::Collision2D& collision) override;
};

}  // namespace game
