// A piece the child drags freely about the cake: pressed, it leaves its
// tray (keeping where it is on screen) and follows the finger, turning with
// the finger's sideways motion and jiggling if it has a JellyWobble; it may
// show another picture while held.
#pragma once

#include "engine/core/component.h"

#include <glm/vec3.hpp>

#include <string>

namespace game {

class dragGameSprite final : public eng::Component {
    ENG_COMPONENT(dragGameSprite)
public:
    static constexpr const char* kMouseXAxis = "Mouse X";

    // The pointer is taken this far ahead of the camera: never set, so in
    // the camera's own plane.
    glm::vec3 screenPoint{0};
    glm::vec3 offset{0};  // from the finger to the piece, taken at the press
    bool DontDrag = false;
    std::string draggedSprite;  // shown while held; empty keeps the picture

    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerDrag(const eng::PointerEvent& e) override;

private:
    // False (logged) while the instruction panel is up, or when the piece
    // may not be dragged.
    bool mayDrag() const;
    glm::vec3 pointerWorld(const eng::PointerEvent& e) const;
};

}  // namespace game
