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
//
// The elements (which objects, their rect transforms, groups and graphics)
// are kept from one frame to the next and found again only when the
// engine's tree generation moves. Layout is a pass over that list: at the
// frame's input, so the pointer sees where things are, and before drawing,
// so what code moved this frame shows. Hit tests in the frame's input,
// fixed steps and pointer events use the input's layout (the screen as it
// was when the finger came) unless the tree has changed since; hit tests
// anywhere else lay out again.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/subsystem.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"

#include <cstdint>
#include <vector>

namespace eng {
class RenderDevice;
struct PointerEvent;
}  // namespace eng

namespace eng::ui {

class Canvas;
class RectTransform;
class UiGraphic;

class UiSystem final : public Subsystem {
public:
    struct Element {
        GameObject* object = nullptr;
        UiFrame frame;
        GroupState group;
    };

    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Every active element under every active canvas, bottom first, laid
    // out as things stand now (rect transforms mirrored into transforms on
    // the way). Valid until the next call or the next change of the tree.
    const std::vector<Element>& elements();
    // The topmost element that stops the pointer at this screen point; may be null.
    GameObject* hitTest(glm::vec2 screen);
    // Whether a screen element that blocks the world stops the pointer here
    // (the world must not see it); see-through ones (CanvasGroup::blocksWorld) do not count.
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
    struct Graphic {
        UiGraphic* graphic = nullptr;
        const Component* component = nullptr;
    };
    // One element as the tree gave it; ranges index groups_ and graphics_.
    struct Node {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;  // none for a canvas's own object
        int parent = -1;                // in nodes_; -1 for a canvas's own object
        std::uint32_t groupsBegin = 0, groupsEnd = 0;
        std::uint32_t graphicsBegin = 0, graphicsEnd = 0;
    };
    // A canvas and its elements, nodes_[begin, end); the groups above the
    // canvas's object are groups_[aboveBegin, aboveEnd), nearest first.
    struct CanvasSpan {
        Canvas* canvas = nullptr;
        std::uint32_t begin = 0, end = 0;
        std::uint32_t aboveBegin = 0, aboveEnd = 0;
    };

    void rebuild();
    void addNode(GameObject& object, int parent, bool isRoot);
    void layout();
    // The layout the pointer may use now: the input's, or a fresh one.
    const std::vector<Element>& pointerLayout();
    bool stopsPointer(std::size_t element, glm::vec2 screen) const;
    void attachToRenderer();
    void send(GameObject* target, const PointerEvent& e, void (Component::*hook)(const PointerEvent&));
    PointerEvent makeEvent(glm::vec2 screen, glm::vec2 delta, GameObject* target) const;

    Engine& engine_;
    std::vector<Node> nodes_;
    std::vector<CanvasSpan> spans_;  // in tree order
    std::vector<CanvasGroup*> groups_;
    std::vector<Graphic> graphics_;
    bool built_ = false;
    std::uint64_t builtGeneration_ = 0;
    std::vector<const CanvasSpan*> drawOrder_;  // scratch for layout()
    std::vector<Element> elements_;
    std::vector<std::uint32_t> elementNodes_;      // the node of each element
    std::uint64_t inputLayoutFrame_ = UINT64_MAX;  // the frame whose input was laid out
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
