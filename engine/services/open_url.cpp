// The browser seam: SDL hands the address to the desktop or the phone.
#include "engine/services/open_url.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <SDL2/SDL.h>

#include <string>

namespace eng {

bool OpenUrl::open(Engine& engine, std::string_view url) {
    if (url.empty()) {
        logWarning("open url: no address given; nothing opened");
        return false;
    }
    if (engine.config().headless) {
        logInfo("open url: {} (headless: not opened)", url);
        return false;
    }
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        logWarning("open url: the platform could not open {}: {}", address, SDL_GetError());
        return false;
    }
    logInfo("open url: {}", address);
    return true;
}

}  // namespace eng
