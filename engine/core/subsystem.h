// A module's place in the frame. Physics, gestures, rendering, UI and audio
// register one each with the engine; the engine calls them at fixed points of
// the frame (see docs/architecture.md).
#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace eng {

class Engine;
class GameObject;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // After platform events reached the input state (gesture recognition).
    virtual void afterInput(Engine&) {}
    // One fixed step of the world, after the components' fixedUpdate.
    virtual void physicsStep(Engine&, float /*dt*/) {}
    // After a fixed step: deliver the step's contact and trigger events.
    virtual void deliverPhysicsEvents(Engine&) {}
    // Pointer events to screen elements and colliders.
    virtual void pointerEvents(Engine&) {}
    // After the after-frame updates: draw or mix.
    virtual void render(Engine&) {}
    // A scene is about to be unloaded / has been loaded.
    virtual void sceneUnloading(Engine&) {}
    virtual void sceneLoaded(Engine&) {}
    // An object is about to be freed (end of frame or scene unload).
    virtual void objectDestroyed(Engine&, GameObject&) {}
    // Where an object shows on screen (pixels, origin bottom-left), for
    // scripts that aim a finger at it: screen elements by their rectangle,
    // world objects through the main camera. None when this module can't say.
    virtual std::optional<glm::vec2> screenPoint(Engine&, GameObject&) { return std::nullopt; }
};

}  // namespace eng
