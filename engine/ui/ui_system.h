// The UI subsystem: keeps every canvas's layout in step, draws the canvases
// above the cameras (through the render subsystem's screen passes), and
// routes the pointer to screen elements before the world sees it.
//
// Routing: the element hit is the topmost one (last drawn) under the
// pointer that is a raycast target and whose canvas groups all block
// raycasts. Its events go to the nearest object from it upwards that holds
// a behaviour (anything but layout and graphics: a label inside a button
// presses the button), else to the element itself. A group that is not
// interactable still stops the pointer but sends nothing. Press and release
// go to the object pressed; drag to it while the pointer moves held; enter
// and exit as the object under the pointer changes.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/subsystem.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"

#include <vector>

namespace eng {
class RenderDevice;
struct PointerEvent;
}  // namespace eng

namespace eng::ui {

class UiSystem final : public Subsystem {
public:
    struct Element {
        GameObject* object = nullptr;
        UiFrame frame;
        GroupState group;
    };

    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Every active element under every active canvas, bottom first; lays
    // the canvases out (and mirrors rect transforms into transforms) on the way.
    std::vector<Element> elements();
    // The topmost element that stops the pointer at this screen point; may be null.
    GameObject* hitTest(glm::vec2 screen);
    // Whether a screen element stops the pointer here (the world must not see it).
    bool pointerOverUi(glm::vec2 screen);
    // Who gets the events of a hit element.
    static GameObject* receiverFor(GameObject& hit);

    GameObject* hovered() const { return hovered_.get(); }
    GameObject* pressed() const { return pressed_.get(); }

    // Draws every canvas, one pass each in sorting order.
    void draw(RenderDevice& device);

    void afterInput(Engine& engine) override;
    void pointerEvents(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;
    std::optional<glm::vec2> screenPoint(Engine& engine, GameObject& object) override;

private:
    void attachToRenderer();
    void send(GameObject* target, const PointerEvent& e, void (Component::*hook)(const PointerEvent&));
    PointerEvent makeEvent(glm::vec2 screen, glm::vec2 delta, GameObject* target) const;

    Engine& engine_;
    Handle<GameObject> hovered_;
    Handle<GameObject> pressed_;
    bool attached_ = false;
};

// Adds the UI subsystem once (after installRendering, so that it draws) and
// tells the world's pointer events to keep off the screen elements.
UiSystem& installUi(Engine& engine);
// The same question for anyone with only the engine; false without UI.
bool pointerOverUi(Engine& engine, glm::vec2 screen);

}  // namespace eng::ui
