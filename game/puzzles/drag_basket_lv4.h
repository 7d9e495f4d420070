// Level 4's basket: food falls one piece every 2 s, then the bread. Food in
// the basket fails the level, the bread in it wins, and a bread that falls
// out of the picture fails. The basket's trigger volume is this object's;
// the child moves the basket with SlideWithFinger.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class Routine;
}  // namespace eng

namespace game {

class DragBasketLv4 final : public eng::Component {
    ENG_COMPONENT(DragBasketLv4)
public:
    static constexpr float kDropIntervalSeconds = 2;
    static constexpr int kMinFood = 5;
    static constexpr int kMaxFood = 11;
    static constexpr int kFoodKinds = 5;           // the first templates of `food` that fall
    static constexpr float kFoodHalfSpread = 1.5;  // world units either side of x = 0
    static constexpr float kFoodStartY = 3;        // world units
    static constexpr float kFoodLifeSeconds = 3;
    static constexpr glm::vec3 kBreadPush{0, -1, 0};  // newtons, for one physics step
    static constexpr float kFallLineY = -5;           // world units

    std::vector<eng::TemplateRef> food;  // each with a rigid body and the tag "game"
    eng::Handle<eng::GameObject> bread;
    int endn = 0;        // food still to fall
    bool istick = true;  // the drop routine goes on

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider3D& other) override;
    bool breadDropped() const { return !istick; }

private:
    eng::Routine tick();
    void dropFood();
    void dropBread();
};

}  // namespace game
