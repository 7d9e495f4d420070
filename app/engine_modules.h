// Puts every engine module into a fresh engine, in the order the frame
// needs them.
#pragma once

namespace eng {
class Engine;
}

namespace app {

struct ModuleOptions {
    bool noAudio = false;
};

// Rendering is the frame output's to install (app/frame_output.h); this adds
// the rest after it: physics, gestures, audio.
void installModules(eng::Engine& engine, const ModuleOptions& options);

}  // namespace app
