// Installs the engine's modules and the game's hooks into a new engine.
#include "app/engine_modules.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/gestures/install_gestures.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/ui/ui_system.h"
#include "game/state/game_install.h"

namespace app {

void installModules(eng::Engine& engine, const ModuleOptions& options) {
    // The canvas first: the menus are screen elements, and the world's
    // pointer events must know where they are.
    eng::ui::installUi(engine);
    // Any order from here: each picker asks its world when it picks.
    eng::installPhysics2D(engine);
    eng::installPhysics3D(engine);
    eng::installGestures(engine);
    eng::AudioOptions audio;
    audio.noAudio = options.noAudio;
    eng::installAudio(engine, audio);
    game::installGame(engine);
}

}  // namespace app
