// Dragging a decorating piece.
#include "game/cake/drag_game_sprite.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/cake/jelly_wobble.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"

namespace game {

// A press records the gap between piece and pointer and frees the piece from its parent; each
// accepted drag then places it at the pointer plus that gap. Both handlers ask mayDrag first, so a
// panel opening mid-drag holds the piece where it is.
ENG_REGISTER(dragGameSprite)
void dragGameSprite::bind(eng::Binder<dragGameSprite>& b) {
    b.field("screenPoint", &dragGameSprite::screenPoint)
        .field("offset", &dragGameSprite::offset)
        .field("DontDrag", &dragGameSprite::DontDrag)
        .field("draggedSprite", &dragGameSprite::draggedSprite);
}

bool dragGameSprite::mayDrag() const {
    MainScript* main = GameData::getInstance().main.get();
    eng::GameObject* panel = main ? main->panelConsigna.get() : nullptr;
    // With no main script or no panel, DontDrag alone decides.
    if (panel && panel->activeInHierarchy()) {
        eng::logInfo("panel is up!");
        return false;
    }
    return !DontDrag;
}

glm::vec3 dragGameSprite::pointerWorld(const eng::PointerEvent& e) const {
    if (eng::Camera* camera = eng::Camera::main(engine()))
        return camera->screenToWorld(e.screenPosition, screenPoint.z);
    return e.worldPosition;
}

void dragGameSprite::onPointerDown(const eng::PointerEvent& e) {
    if (!mayDrag()) return;
    // A piece at x 5 pressed at 4.5 keeps a gap of 0.5, so a pointer at 6 puts it at 6.5; without
    // the gap it would jump to the pointer.
    offset = transform().position() - pointerWorld(e);
    gameObject().setParent(nullptr, true);
}

void dragGameSprite::onPointerDrag(const eng::PointerEvent& e) {
    if (!mayDrag()) return;
    transform().setPosition(pointerWorld(e) + offset);
    // The turn adds to the current rotation, so it builds up over the drag.
    transform().rotate({0, 0, engine().input().axis(kMouseXAxis)});
    if (auto* wobble = gameObject().getComponent<JellyWobble>()) wobble->setEnabled(true);
    if (draggedSprite.empty()) return;
    if (auto* renderer = gameObject().getComponent<eng::SpriteRenderer>()) renderer->sprite = draggedSprite;
}

}  // namespace game
