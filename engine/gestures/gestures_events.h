// The gesture events as data. Each carries the selection: the object under
// the finger, found by a ray into the 3D colliders and then the 2D ones, as a
// handle (none when nothing was there, or once that object is gone).
#pragma once

#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace eng {

class GameObject;

enum class GesturePhase { Started = 1, Updated = 2, Ended = 3 };
enum class HoverPhase { Enter = 1, Exit = 2 };

struct TapEvent {
    int fingerId = 0;
    glm::vec2 screenPosition{0};
    glm::vec3 worldPosition{0};
    Handle<GameObject> selection;  // under the finger where it came down
};

struct DragEvent {
    GesturePhase phase = GesturePhase::Started;
    int fingerId = 0;
    glm::vec2 screenPosition{0};   // the finger now
    glm::vec2 startPosition{0};    // where it came down
    glm::vec2 delta{0};            // since the last drag event
    glm::vec3 worldPosition{0};    // the finger now, in the world
    Handle<GameObject> selection;  // under the finger where it came down
};

struct SwipeEvent {
    int fingerId = 0;
    glm::vec2 startPosition{0};  // where the fast part of the move began
    glm::vec2 endPosition{0};
    glm::vec2 direction{0};        // unit length
    float velocity = 0;            // pixels per second
    Handle<GameObject> selection;  // under the finger where it came down
};

struct PinchEvent {
    GesturePhase phase = GesturePhase::Started;
    float delta = 0;               // change of the fingers' distance since the last event, pixels; > 0 apart
    float distance = 0;            // between the fingers now
    glm::vec2 center{0};           // midway between them
    Handle<GameObject> selection;  // under the centre when the pinch began
};

struct FingerHoverEvent {
    HoverPhase phase = HoverPhase::Enter;
    int fingerId = 0;
    glm::vec2 screenPosition{0};
    Handle<GameObject> selection;  // the object entered or left
};

struct FingerMotionEvent {
    GesturePhase phase = GesturePhase::Started;
    int fingerId = 0;
    glm::vec2 screenPosition{0};
    glm::vec2 delta{0};
    Handle<GameObject> selection;  // the object the finger moves over
};

struct ShakeEvent {
    float strength = 0;  // the rise in acceleration magnitude, g
    glm::vec3 acceleration{0};
};

}  // namespace eng
