// Module installation, each module behind a check that its header exists.
#include "app/engine_modules.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/state/game_install.h"

#if __has_include("engine/physics2d/physics_2d.h")
#include "engine/physics2d/physics_2d.h"
#define GAME_HAS_PHYSICS2D 1
#endif
#if __has_include("engine/physics3d/physics3d.h")
#include "engine/physics3d/physics3d.h"
#define GAME_HAS_PHYSICS3D 1
#endif
#if __has_include("engine/gestures/install_gestures.h")
#include "engine/gestures/install_gestures.h"
#define GAME_HAS_GESTURES 1
#endif
#if __has_include("engine/ui/ui_system.h")
#include "engine/ui/ui_system.h"
#define GAME_HAS_UI 1
#endif
#if __has_include("engine/audio/audio.h")
#include "engine/audio/audio.h"
#define GAME_HAS_AUDIO 1
#endif

namespace app {

void installModules(eng::Engine& engine, const ModuleOptions& options) {
    // The canvas first: the menus are screen elements, and the world's
    // pointer events must know where they are.
#ifdef GAME_HAS_UI
    eng::ui::installUi(engine);
#endif
    // Physics before gestures: picking asks the worlds that are there.
#ifdef GAME_HAS_PHYSICS2D
    eng::installPhysics2D(engine);
#endif
#ifdef GAME_HAS_PHYSICS3D
    eng::installPhysics3D(engine);
#endif
#ifdef GAME_HAS_GESTURES
    eng::installGestures(engine);
#endif
#ifdef GAME_HAS_AUDIO
    eng::AudioOptions audio;
    audio.noAudio = options.noAudio;
    eng::installAudio(engine, audio);
#else
    (void)options;
    eng::logOnce(eng::LogLevel::Info, "audio: this build has no audio module; playing silently");
#endif
    game::installGame(engine);
}

}  // namespace app
