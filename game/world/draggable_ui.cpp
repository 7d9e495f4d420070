// The HUD item drag: press, follow, and the drop on a soldier, the ground or
// nowhere.
#include "game/world/draggable_ui.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/flow_names.h"
#include "game/world/button_effect.h"
#include "game/world/level1.h"
#include "game/world/npc.h"

#include <fmt/format.h>

namespace game {

namespace {

// Lifts a pressed HUD item out of its panel, moves it with the pointer each frame and settles the
// drop on release. The press records the parent and local position that returnHome needs, and
// raises the Level1 flag matching the item's id. The release lowers that flag, then reads what
// Level1 holds at that moment, overNPC or the bonfire preview, to choose between using the item
// and putting it back. startDragging ties the steps together: update and onUiRelease do nothing
// without it.
constexpr const char* kOpQuestCompleted = "QuestCompleted";
constexpr const char* kOpSpawnCannon = "SpawnCannon";

// Operations of other work (missions, the battle) reached by name: until the
// controller has them they log once and do nothing.
void callByName(Level1& level, std::string_view op) {
    if (!level.typeInfo().op(op)) {
        eng::logOnce(eng::LogLevel::Info, fmt::format("DraggableUI: '{}' is not built yet", op));
        return;
    }
    level.call(op, {});
}

// Adds the group on first use, so blocksWorld can be set on an object that came without one.
eng::ui::CanvasGroup& groupOf(eng::GameObject& o) {
    if (auto* g = o.getComponent<eng::ui::CanvasGroup>()) return *g;
    return *o.addComponent<eng::ui::CanvasGroup>();
}

// Acts on the soldier in npc_quest alone. Press and release call it as a pair, so one without the
// other would leave him frozen or walking during the drag.
void holdStill(Level1& level, bool still) {
    if (eng::GameObject* asker = level.npc_quest.get())
        if (auto* npc = asker->getComponent<NPC>()) npc->stop_movement = still;
}

}  // namespace

ENG_REGISTER(DraggableUI)
void DraggableUI::bind(eng::Binder<DraggableUI>&) {}

glm::vec2 DraggableUI::localPositionFor(const eng::ui::UiFrame& parent, glm::vec2 screen) {
    const glm::vec2 scale = parent.space.scale;
    // Undoes the canvas offset and scale, then measures from the parent's centre. With offset 0,
    // scale 2 and a parent centred on (400, 300), screen point (1000, 700) becomes canvas (500,
    // 350) and local (100, 50). A zero scale divides as 1.
    const glm::vec2 canvas =
        (screen - parent.space.offset) / glm::vec2(scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1);
    return canvas - parent.rect.centre();
}

void DraggableUI::readKind() {
    if (auto* button = gameObject().getComponent<ButtonEffect>()) button_id = button->id;
}

void DraggableUI::awake() {
    readKind();
    homePanel = gameObject().parent();
    // The item never hides the world: the soldier under it must see the pointer.
    groupOf(gameObject()).blocksWorld = false;
}

void DraggableUI::start() {
    if (button_id.empty()) readKind();
    if (button_id.empty())
        eng::logWarning("DraggableUI: {} has no ButtonEffect id; it is dragged but used by nothing",
                        gameObject().path());
}

void DraggableUI::update() {
    if (startDragging) followPointer(engine().input().pointerPosition());
}

void DraggableUI::followPointer(glm::vec2 screen) {
    eng::GameObject* parent = gameObject().parent();
    auto frame = parent ? eng::ui::RectTransform::frameOf(*parent) : std::nullopt;
    if (!frame) return;
    const glm::vec2 local = localPositionFor(*frame, screen);
    transform().setLocalPosition({local.x, local.y, 0});
}

void DraggableUI::letWorldSeeThroughTrap(bool through) const {
    Level1* level = Level1::instance.get();
    if (eng::GameObject* trap = level ? level->click_trap.get() : nullptr) groupOf(*trap).blocksWorld = !through;
}

void DraggableUI::onUiPress(const eng::PointerEvent& e) {
    startDragging = true;
    // Must be read before the reparenting below, because it is measured inside the slot's own
    // parent.
    restPosition = transform().localPosition();
    if (eng::GameObject* parent = gameObject().parent()) homePanel = parent;
    if (eng::GameObject* ui = engine().findIncludingInactive(flow_names::kGameUI))
        gameObject().setParent(ui, false);
    else
        eng::logWarning("DraggableUI: no '{}' to drag {} over; it stays in its panel", flow_names::kGameUI,
                        gameObject().name());
    // Places the item in its new parent's space at once; its old slot coordinates mean nothing
    // there.
    followPointer(e.screenPosition);
    letWorldSeeThroughTrap(true);

    Level1* level = Level1::instance.get();
    if (!level) return;
    if (button_id == kFireDrag) {
        level->draggingFire = true;
    } else if (button_id == kCannonDrag) {
        level->draggingCannon = true;
    } else if (isFoodLike()) {
        level->draggingFood = true;
        holdStill(*level, true);
    }
}

void DraggableUI::returnHome(bool shown) {
    // The parent comes first, since restPosition is a local position under homePanel.
    if (eng::GameObject* panel = homePanel.get()) gameObject().setParent(panel, false);
    transform().setLocalPosition(restPosition);
    gameObject().setActive(shown);
}

void DraggableUI::onUiRelease(const eng::PointerEvent&) {
    if (!startDragging) return;
    startDragging = false;
    letWorldSeeThroughTrap(false);
    Level1* level = Level1::instance.get();
    if (!level) {
        returnHome(true);
        return;
    }
    if (isFoodLike()) {
        level->draggingFood = false;
        holdStill(*level, false);
        // A food or mission item released away from a soldier falls through to the last
        // returnHome.
        if (level->overNPC) {
            level->CloseHUD();
            if (button_id == kFoodDrag)
                level->NPCGotFood();
            else
                callByName(*level, kOpQuestCompleted);
            returnHome(false);  // used up
            return;
        }
    }
    if (button_id == kFireDrag) {
        level->draggingFire = false;
        eng::GameObject* ghost = level->bonfire_preview.get();
        // An active preview is the sign that a fire can be placed; otherwise the item just goes
        // back.
        if (ghost && ghost->activeSelf()) {
            eng::logInfo("fire created!");
            // Returned visible, unlike used food, so the bonfire item stays in its slot.
            returnHome(true);
            level->CreateFire();
            level->CloseHUD();
            return;
        }
    } else if (button_id == kCannonDrag) {
        level->draggingCannon = false;
        eng::logInfo("cannon created!");
        returnHome(true);
        callByName(*level, kOpSpawnCannon);
        level->CloseHUD();
        return;
    }
    returnHome(true);  // not used: back in its slot, the panel still open
}

}  // namespace game
