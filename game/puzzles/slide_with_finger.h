// Lets the child slide this object left and right with a finger (level 4's
// basket): a drag that starts on it moves it under the finger, kept between
// minX and maxX so it never leaves the picture.
#pragma once

#include "engine/core/component.h"

namespace eng {
struct DragEvent;
}  // namespace eng

namespace game {

class SlideWithFinger final : public eng::Component {
    ENG_COMPONENT(SlideWithFinger)
public:
    float minX = -5;  // world units
    float maxX = 5;

    void start() override;
    void onDrag(const eng::DragEvent* drag);
};

}  // namespace game
