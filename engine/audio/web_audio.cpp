// Starting and closing the browser's AudioContext behind emscripten's
// OpenAL, whose contexts are kept in its `AL.contexts` by id (the ALCcontext
// pointer is that id).
#include "engine/audio/web_audio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdint>

// Chrome counts pointerdown, pointerup, touchend, mousedown and keydown as
// gestures but not touchstart, so emscripten's own one-shot touchstart resume
// never starts sound on a tablet. Listening on window in the capture phase
// hears them before SDL's handlers stop them.
// clang-format off
EM_JS(void, game_web_audio_listen, (), {
    if (window.gameAudioUnlock) return;
    window.gameAudioUnlock = function() {
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
        }
    };
    ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"].forEach(function(name) {
        window.addEventListener(name, window.gameAudioUnlock, {capture: true, passive: true});
    });
});
// clang-format on

// clang-format off
EM_JS(void, game_web_audio_close, (int id), {
    if (typeof AL === "undefined" || !AL.contexts) return;
    var c = AL.contexts[id];
    if (c && c.audioCtx && c.audioCtx.state !== "closed") c.audioCtx.close();
});
// clang-format on
#endif

namespace eng {

#ifdef __EMSCRIPTEN__

void startWebAudioOnFirstGesture() { game_web_audio_listen(); }

void closeWebAudioContext(void* alcContext) {
    game_web_audio_close(static_cast<int>(reinterpret_cast<std::intptr_t>(alcContext)));
}

#else

void startWebAudioOnFirstGesture() {}
void closeWebAudioContext(void*) {}

#endif

}  // namespace eng
