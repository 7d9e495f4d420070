// The level menu's finger drag.
#include "game/flow/swipe_handler.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/flow/level_menu.h"
#include "game/flow/menu_names.h"

namespace game {

// Reduces touches and mouse to one finger state per frame, which update turns into calls on the
// level menu: move during a drag and swipePage at its end. prevPos_ links the frames: Began sets
// it, and each Moved measures from it and then advances it.
ENG_REGISTER(SwipeHandler)
void SwipeHandler::bind(eng::Binder<SwipeHandler>& b) {
    b.field("levelMenu", &SwipeHandler::levelMenu).field("handleSwipes", &SwipeHandler::handleSwipes);
}

void SwipeHandler::start() {
    if (levelMenu) return;
    if (auto* canvas = engine().find(menu::kCanvas)) levelMenu = canvas->getComponent<LevelMenu>();
}

SwipeHandler::Finger SwipeHandler::firstFinger() const {
    const eng::Input& in = engine().input();
    // Touches win over the mouse, and only the first in the list counts.
    if (!in.touches().empty()) {
        const eng::Touch& t = in.touches().front();
        switch (t.phase) {
            case eng::TouchPhase::Began:
                return {Phase::Began, t.position};
            case eng::TouchPhase::Moved:
                return {Phase::Moved, t.position};
            case eng::TouchPhase::Stationary:
                return {Phase::Stationary, t.position};
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Canceled:
                return {Phase::Ended, t.position};
        }
    }
    // Press and release are tested before the held state, so those frames report Began and Ended
    // rather than a movement.
    if (in.pointerDown()) return {Phase::Began, in.pointerPosition()};
    if (in.pointerUp()) return {Phase::Ended, in.pointerPosition()};
    if (in.pointerHeld())
        return {in.pointerDelta() != glm::vec2(0) ? Phase::Moved : Phase::Stationary, in.pointerPosition()};
    return {};
}

void SwipeHandler::update() {
    const Finger f = firstFinger();
    LevelMenu* menu = levelMenu.get();
    switch (f.phase) {
        case Phase::None:
            return;
        case Phase::Began:
            startTime_ = float(engine().time().unscaledTime);
            startPos_ = f.position;
            prevPos_ = f.position;
            drag_ = false;
            return;
        case Phase::Moved:
            drag_ = true;
            // A purely vertical step moves no page.
            if (handleSwipes && menu && f.position.x != prevPos_.x) {
                const glm::vec2 d = f.position - prevPos_;
                // A step of (3, 4) has length 5; at 1/60 second per frame that is 60 * 5 / 60 = 5
                // units. The whole length counts, while x gives only the direction, so (-3, 4)
                // moves by -5.
                const float dis = kDragGain * glm::length(d) * engine().time().deltaTime;
                menu->move(d.x < 0 ? -dis : dis);
            }
            // Advanced even when nothing was moved, so switching handleSwipes back on during a
            // drag causes no jump.
            prevPos_ = f.position;
            return;
        case Phase::Stationary:
            drag_ = false;
            return;
        case Phase::Ended:
            drag_ = false;
            endPos_ = f.position;
            // Called on every release, a cancelled touch included, and also while handleSwipes is
            // off.
            if (menu) menu->swipePage(0);
            return;
    }
}

}  // namespace game
