// A HUD item the child drags out of its panel: a food ration, the mission
// item, the bonfire or the cannon. While held it follows the pointer over
// the whole screen (out of its panel, under the level UI); dropped on a
// soldier that may take it, or where a bonfire or cannon may stand, it is
// used up; dropped anywhere else it goes back to the slot it came from. The
// item and, while it is held, the panel's click trap let the world see the
// pointer, so the soldier under the item still lights up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace eng::ui {
struct UiFrame;
}

namespace game {

class DraggableUI final : public eng::Component {
    ENG_COMPONENT(DraggableUI)
public:
    // The item kinds, from the object's ButtonEffect id.
    static constexpr const char* kFoodDrag = "food_drag";
    static constexpr const char* kQuestDrag = "quest_drag";
    static constexpr const char* kFireDrag = "fire_drag";
    static constexpr const char* kCannonDrag = "cannon_drag";

    bool dragging() const { return startDragging; }
    const std::string& kind() const { return button_id; }
    // The local position (canvas units from the centre of `parent`) that puts
    // an element's pivot on a screen point: through the canvas's scale, so a
    // window of any size keeps the item under the finger.
    static glm::vec2 localPositionFor(const eng::ui::UiFrame& parent, glm::vec2 screen);

    void awake() override;
    void start() override;
    void update() override;
    void onUiPress(const eng::PointerEvent& e) override;
    void onUiRelease(const eng::PointerEvent& e) override;

private:
    bool isFoodLike() const { return button_id == kFoodDrag || button_id == kQuestDrag; }
    void followPointer(glm::vec2 screen);
    // Back to the slot it was taken from, shown or hidden.
    void returnHome(bool shown);
    void letWorldSeeThroughTrap(bool through) const;
    void readKind();

    std::string button_id;
    bool startDragging = false;
    eng::Handle<eng::GameObject> homePanel;
    glm::vec3 restPosition{0};
};

}  // namespace game
