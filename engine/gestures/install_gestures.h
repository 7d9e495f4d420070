// Gestures' link to the 2D world: gestures and pointer events pick the 3D
// colliders first (that picker is registered by installPhysics3D) and then
// the 2D ones (registered here).
#pragma once

namespace eng {

class Engine;
class Gestures;

// Adds gestures and pointer events to the engine (once) and lets them pick
// 2D colliders whenever a 2D world is installed.
Gestures& installGestures(Engine& engine);

}  // namespace eng
