// The copy into IndexedDB, through emscripten's FS.syncfs.
#include "engine/store/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, game_sync_browser_storage, (), {
    if (typeof FS === "undefined" || !FS.syncfs) return;
    var state = window.gameStoreSync || (window.gameStoreSync = {running: false, again: false, done: 0, failed: 0});
    if (state.running) {
        // Requests made during a copy collapse into one further copy, which takes in whatever they
        // all wrote.
        state.again = true;
        return;
    }
    state.running = true;
    var finished = function(error) {
        if (error) {
            state.failed++;
            console.error("settings: the store could not be copied into the browser's storage: " + error);
        } else {
            state.done++;
        }
        // Checked after a failed copy too, so a waiting request is not lost.
        if (state.again) {
            // Cleared before the copy starts, so a request arriving during it asks for another.
            // The running flag stays set throughout, which keeps copies from overlapping.
            state.again = false;
            FS.syncfs(false, finished);
        } else {
            state.running = false;
        }
    };
    FS.syncfs(false, finished);
});
// clang-format on
#endif

namespace eng {

void syncBrowserStorage() {
#ifdef __EMSCRIPTEN__
    game_sync_browser_storage();
#endif
}

}  // namespace eng
