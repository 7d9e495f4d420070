// Pointer events on colliders: hover, press, drag and release, once a frame.
#include "engine/input/pointer_events.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Finds the object under the pointer once a frame and tells its components about exit, enter,
// down, drag and up. pointerEvents casts a ray through the main view and asks the pickers in
// ascending order, unless the UI covers the point. It then compares the result with hovered_ and
// pressed_, which last between frames, and send delivers each change through handles, so targets
// that vanish in between are skipped.
glm::vec3 rayOnPlaneZ0(const Ray& ray) {
    if (std::abs(ray.direction.z) < 1e-6f) return ray.origin;
    return ray.at(-ray.origin.z / ray.direction.z);
}

PointerEvents& PointerEvents::install(Engine& engine) {
    if (auto* p = engine.subsystem<PointerEvents>()) return *p;
    return engine.addSubsystem(std::make_unique<PointerEvents>());
}

void PointerEvents::addPicker(int order, std::string name, Picker picker) {
    // Removing the old entry first keeps names unique; the stable sort then leaves pickers of
    // equal order in the order they were added.
    removePicker(name);
    pickers_.push_back({order, std::move(name), std::move(picker)});
    std::stable_sort(pickers_.begin(), pickers_.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void PointerEvents::removePicker(const std::string& name) {
    std::erase_if(pickers_, [&](const Entry& e) { return e.name == name; });
}

std::optional<PickHit> PointerEvents::pickRay(Engine& engine, const Ray& ray) const {
    // Distances are not compared between pickers: a hit from an earlier one wins even if a later
    // one would find something nearer.
    for (auto& e : pickers_)
        if (auto hit = e.picker(engine, ray); hit && hit->object) return hit;
    return std::nullopt;
}

std::optional<PickHit> PointerEvents::pick(Engine& engine, glm::vec2 screen) const {
    if (pointerOverUi(screen)) return std::nullopt;
    return pickRay(engine, engine.mainView().rayThrough(screen));
}

// Unlike pick, this does not ask the UI, so a point under a screen element still gets a world
// position.
glm::vec3 PointerEvents::worldPoint(Engine& engine, glm::vec2 screen) const {
    Ray ray = engine.mainView().rayThrough(screen);
    if (auto hit = pickRay(engine, ray)) return hit->point;
    return rayOnPlaneZ0(ray);
}

void PointerEvents::send(const Handle<GameObject>& target, PointerEvent e,
                         void (Component::*hook)(const PointerEvent&)) {
    GameObject* o = target.get();
    if (!o || o->isDestroyed() || !o->activeInHierarchy()) return;
    e.target = target;
    // A hook may destroy or disable components, so the list is copied as handles first and each is
    // checked again just before its call.
    std::vector<Handle<Component>> comps;
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& h : comps)
        if (Component* c = h.get(); c && c->enabled() && !c->isDestroyed()) (c->*hook)(e);
}

void PointerEvents::pointerEvents(Engine& engine) {
    Input& in = engine.input();
    PointerEvent e;
    e.screenPosition = in.pointerPosition();
    e.delta = in.pointerDelta();
    e.pointerId = in.touchCount() > 0 ? in.touches().front().id : kMousePointerId;

    Ray ray = engine.mainView().rayThrough(e.screenPosition);
    std::optional<PickHit> hit;
    if (!pointerOverUi(e.screenPosition)) hit = pickRay(engine, ray);
    e.worldPosition = hit ? hit->point : rayOnPlaneZ0(ray);
    Handle<GameObject> under = hit ? hit->object : Handle<GameObject>();

    if (!(under == hovered_)) {
        e.pressed = pressed_;
        Handle<GameObject> left = hovered_;
        // hovered_ changes before the hooks run, so hovered() already names the new object inside
        // onPointerExit.
        hovered_ = under;
        send(left, e, &Component::onPointerExit);
        send(under, e, &Component::onPointerEnter);
    }
    if (in.pointerDown()) {
        // A press over nothing or over the UI leaves pressed_ empty, so no drag or up follows.
        // Otherwise the pressed object keeps receiving both, even after the pointer has left it.
        pressed_ = under;
        e.pressed = pressed_;
        send(pressed_, e, &Component::onPointerDown);
    } else if (in.pointerHeld() && pressed_) {
        e.pressed = pressed_;
        send(pressed_, e, &Component::onPointerDrag);
    }
    // Not an else branch, because a quick tap can go down and up within one frame and must send
    // both events.
    if (in.pointerUp() && pressed_) {
        e.pressed = pressed_;
        Handle<GameObject> released = pressed_;
        pressed_.reset();
        send(released, e, &Component::onPointerUp);
    }
}

}  // namespace eng
