// Gestures' install: the 2D picker reads the 2D world at pick time, so the
// order in which the app installs the modules does not matter.
#include "engine/gestures/install_gestures.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/gestures/gestures.h"
#include "engine/input/pointer_events.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d.h"

namespace eng {

namespace {
std::optional<PickHit> pick2D(Engine& engine, const Ray& ray) {
    auto* world = engine.subsystem<Physics2D>();
    if (!world) return std::nullopt;
    const glm::vec3 at = rayOnPlaneZ0(ray);
    auto hits = world->pick(glm::vec2(at));
    if (hits.empty() || !hits.front()) return std::nullopt;
    GameObject& o = hits.front()->gameObject();
    return PickHit{&o, glm::vec3(at.x, at.y, o.transform().position().z), glm::length(at - ray.origin)};
}
}  // namespace

Gestures& installGestures(Engine& engine) {
    Gestures& g = Gestures::install(engine);
    PointerEvents::install(engine).addPicker(kPickOrder2D, "physics2d", pick2D);
    return g;
}

}  // namespace eng
