// Entry point of the game executable.
#include "engine/core/log.h"

int main() {
    eng::logInfo("game: starting");
    return 0;
}
