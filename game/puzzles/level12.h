// Level 12: the door on the mark. A faint mark shows where the door belongs
// and fades away; the child slides the door onto it and opens it while the
// mark still shows, and the bread comes out in front of the door.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class Routine;
class SpriteRenderer;
struct DragEvent;
struct TapEvent;
}  // namespace eng

namespace game {

class Level12 final : public eng::Component {
    ENG_COMPONENT(Level12)
public:
    static constexpr float kFadePerStep = 0.003f;   // alpha per physics step
    static constexpr float kVisibleAlpha = 0.01f;   // the mark still counts from here up
    static constexpr float kOnMarkDistance = 0.1f;  // world units, along x
    static constexpr glm::vec3 kBreadFromDoor{0, -0.9f, -1};

    // Entry 0 is the door, with the children "door1" (closed) and "door2" (open).
    std::vector<eng::Handle<eng::GameObject>> dragObjects;
    eng::Handle<eng::GameObject> bread;
    eng::Handle<eng::GameObject> doorMark;
    eng::Handle<eng::SpriteRenderer> sp;  // the mark's sprite, taken at the start
    bool isopened = false;

    void start() override;
    void fixedUpdate() override;
    void onDrag(const eng::DragEvent* drag);
    void onTap(const eng::TapEvent* tap);
    eng::GameObject* door() const;

private:
    eng::Routine fadeAfterInstructions();
    void openDoor(eng::GameObject& door);
    // The mark's fading starts with the level, once the instructions are closed.
    bool fading_ = false;
};

}  // namespace game
