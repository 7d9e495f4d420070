// Pointer events on colliders. Each frame a ray through the pointer finds the
// nearest object under it by asking the pickers in order (the 3D world, then
// the 2D one: whichever module is installed registers its own), and down, up,
// enter, exit and drag reach every enabled component of that object. A press
// over a blocking screen element never reaches the world behind it: the UI
// module answers that through pointerOverUi.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/subsystem.h"
#include "engine/core/view.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Component;
class GameObject;

inline constexpr int kMousePointerId = -1;
// Picker order: lower asks first; the first picker with a hit wins.
inline constexpr int kPickOrder3D = 0;
inline constexpr int kPickOrder2D = 100;

// What a pointer event carries; also used for screen elements' events.
struct PointerEvent {
    glm::vec2 screenPosition{0};      // pixels, origin bottom-left
    glm::vec3 worldPosition{0};       // the hit point, or the pointer on the z = 0 plane
    glm::vec2 delta{0};               // pointer movement since the last frame, pixels
    int pointerId = kMousePointerId;  // the touch id, or the mouse
    Handle<GameObject> pressed;       // the object pressed while the pointer is held
    Handle<GameObject> target;        // the object this event is delivered to
};

struct PickHit {
    Handle<GameObject> object;
    glm::vec3 point{0};
    float distance = 0;  // along the ray
};

class PointerEvents final : public Subsystem {
public:
    using Picker = std::function<std::optional<PickHit>(Engine&, const Ray&)>;
    using UiHook = std::function<bool(glm::vec2 screen)>;

    // Adds the subsystem to the engine once; returns it.
    static PointerEvents& install(Engine& engine);

    // A picker with the same name replaces the one before.
    void addPicker(int order, std::string name, Picker picker);
    void removePicker(const std::string& name);
    // True when a blocking screen element is under the point; none means no UI.
    void setPointerOverUi(UiHook hook) { pointerOverUi_ = std::move(hook); }
    bool pointerOverUi(glm::vec2 screen) const { return pointerOverUi_ && pointerOverUi_(screen); }

    // The world object under a screen point through the main view, unless a
    // screen element covers it.
    std::optional<PickHit> pick(Engine& engine, glm::vec2 screen) const;
    std::optional<PickHit> pickRay(Engine& engine, const Ray& ray) const;
    // The hit point under the screen point, else the point on the z = 0 plane.
    glm::vec3 worldPoint(Engine& engine, glm::vec2 screen) const;

    GameObject* hovered() const { return hovered_.get(); }
    GameObject* pressed() const { return pressed_.get(); }

    void pointerEvents(Engine& engine) override;

private:
    struct Entry {
        int order;
        std::string name;
        Picker picker;
    };
    void send(const Handle<GameObject>& target, PointerEvent e, void (Component::*hook)(const PointerEvent&));

    std::vector<Entry> pickers_;
    UiHook pointerOverUi_;
    Handle<GameObject> hovered_;
    Handle<GameObject> pressed_;
};

// The point where a ray crosses the z = 0 plane (the 2D world), or its origin.
glm::vec3 rayOnPlaneZ0(const Ray& ray);

}  // namespace eng
