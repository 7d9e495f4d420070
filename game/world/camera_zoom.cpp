// The "z" shortcut to the cake's final zoom.
#include "game/world/camera_zoom.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/cake/level3.h"

namespace game {

// Polls the keyboard each frame and hands a fresh press of kKey to the current cake level while
// isZoomFinished holds, leaving that flag unchanged, so another press asks again.
ENG_REGISTER(CameraZoom)
void CameraZoom::bind(eng::Binder<CameraZoom>&) {}

void CameraZoom::update() {
    if (!engine().input().keyDownThisFrame(kKey) || !isZoomFinished) return;
    if (Level3* cake = Level3::instance.get())
        cake->zoomTorta();
    else
        eng::logOnce(eng::LogLevel::Info, "CameraZoom: no cake level in this scene; 'z' does nothing");
}

}  // namespace game
