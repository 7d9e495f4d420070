// Level 13: the bread in view is a fake (a stone in disguise); the real one
// is hidden in the wall, which breaks after twelve taps.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
struct TapEvent;
}

namespace game {

class Level13 final : public eng::Component {
    ENG_COMPONENT(Level13)
public:
    static constexpr int kTapsToBreakWall = 12;

    eng::Handle<eng::GameObject> bread;     // inactive at start
    eng::Handle<eng::GameObject> stone;     // inactive at start
    eng::Handle<eng::GameObject> wallhole;  // inactive at start
    eng::Handle<eng::GameObject> breadfake;
    eng::Handle<eng::GameObject> destroywall;
    int n = 0;  // taps on the wall

    void start() override;
    void onTap(const eng::TapEvent* tap);
};

}  // namespace game
