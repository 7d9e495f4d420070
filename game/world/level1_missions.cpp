// Quests and information missions: the world controller's operations for
// them, and the mission steps of the world buttons. A mission completes only
// while it is under way, so a finish button or an item icon left over from it
// can never complete it twice, tick the wrong slot or win early; an item found
// before its mission is accepted is ignored and stays in the world.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/singletons.h"
#include "game/world/button_effect.h"
#include "game/world/button_names.h"
#include "game/world/level1.h"
#include "game/world/npc.h"
#include "game/world/spanish_upper.h"
#include "game/world/target_marker.h"

#include <algorithm>

namespace game {

namespace n = button_names;

namespace {

constexpr const char* kSfxQuestOpen = "quest_open";
constexpr const char* kSfxQuestClose = "quest_close";
constexpr const char* kSfxClickOk = "click_ok_pro";
constexpr const char* kWinTimer = "missionWin";
constexpr const char* kOfferTimer = "offerClose";
constexpr const char* kNarrationTimer = "missionNarration";
constexpr const char* kAxeSlot = "axe";

// Null is accepted, so callers can pass the result of childOf or a handle's get() straight in
// without a check of their own.
void show(eng::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

// Gives null both for a missing parent and for an index past the last child, so lookups can be
// chained. Asking for child 2 of an object with two children gives null, and show then does
// nothing.
eng::GameObject* childOf(eng::GameObject* o, std::size_t i) { return o && o->childCount() > i ? o->child(i) : nullptr; }

// The alpha of a screen element, whichever of a group or an image it has.
void setAlpha(eng::GameObject& o, float alpha) {
    // The group wins when an element has both, and tweenAlpha picks in the same order, so a value
    // set here is the one the fade starts from. An element with neither is left as it is.
    if (auto* g = o.getComponent<eng::ui::CanvasGroup>())
        g->alpha = alpha;
    else if (auto* img = o.getComponent<eng::ui::Image>())
        img->color.a = alpha;
}

// The fade starts from the alpha the element has at the call, so a caller that wants a fade in
// from nothing calls setAlpha with 0 first. Configure receives the new tween to add easing or
// loops, and is not called when the element has neither a group nor an image.
template <class Configure>
void tweenAlpha(eng::TweenService& tweens, eng::GameObject& o, float to, float seconds, Configure configure) {
    if (auto* g = o.getComponent<eng::ui::CanvasGroup>())
        configure(tweens.value(*g, g->alpha, to, seconds, [g](float a) { g->alpha = a; }));
    else if (auto* img = o.getComponent<eng::ui::Image>())
        configure(tweens.value(*img, img->color.a, to, seconds, [img](float a) { img->color.a = a; }));
}

void tweenAlpha(eng::TweenService& tweens, eng::GameObject& o, float to, float seconds) {
    tweenAlpha(tweens, o, to, seconds, [](eng::Tween) {});
}

// The quotes are part of the title: a marker named "agua" is announced as "AGUA" with its
// quotation marks.
std::string markerTitle(const std::string& name) { return "\"" + upperSpanish(name) + "\""; }

}  // namespace

void Level1::bindMissions(eng::Binder<Level1>& b) {
    // QuestAccepted takes two objects: the accept button calls it directly.
    b.op("AddQuestItem", &Level1::AddQuestItem)
        .op("QuestCompleted", &Level1::QuestCompleted)
        .op("InformationAccepted", &Level1::InformationAccepted)
        .op("InformationCompleted", &Level1::InformationCompleted)
        .op("ToggleQuestHUD", &Level1::ToggleQuestHUD)
        .op("MissionTree", &Level1::MissionTree);
    // The narration's fields are bound from here, so one call covers the missions and the lines
    // they play.
    bindNarration(b);
}

// Both sizes become int before the subtraction, because unsigned values would wrap round instead
// of going below zero. With five missions and two completed the result is 3, which QuestCompleted
// also uses as the slot to tick.
int Level1::questsLeft() const { return int(quest_list.size()) - int(quest_completed_list.size()); }

// ---- The buttons ---------------------------------------------------------

void Level1::questButtonReleased(ButtonEffect& button) {
    // The button's id decides the step. The branches rely on one layout under a soldier: the
    // object that holds the mission's elements has the quest marker as child 0, the offer panel as
    // child 1 and the finish element as child 2.
    eng::GameObject& self = button.gameObject();
    eng::GameObject* parent = self.parent();
    eng::GameObject* soldier = button.owningSoldier();
    if (button.id == n::kQuest) {
        openOffer(button);
    } else if (button.id == n::kQuestClose) {
        show(parent, false);
        // The parent is the offer panel, so its own parent holds the marker as child 0. Closing
        // the offer brings that marker back and frees the soldier whom openOffer halted.
        show(childOf(parent ? parent->parent() : nullptr, 0), true);
        if (auto* npc = soldier ? soldier->getComponent<NPC>() : nullptr) npc->stop_movement = false;
        Singletons::gameManager().playSfx(kSfxQuestClose);
    } else if (button.id == n::kQuestAccept) {
        acceptMission(button);
    } else if (button.id == n::kQuestFinish) {
        eng::logInfo("quest_finish");
        if (!on_quest) {
            eng::logWarning("Level1: a finish button of {} with no mission under way; ignored", self.path());
            // A leftover finish element is hidden even though its click is ignored, so it does not
            // stay on screen to be pressed again.
            show(parent, false);
            return;
        }
        show(parent, false);
        QuestCompleted();
    } else if (button.id == n::kQuestItem) {
        // The check comes before the item is hidden. AddQuestItem makes the same check, but by
        // then the item would already have vanished from the world.
        if (!acceptsQuestItem()) {
            // Left where it lies: the child can pick it up once the mission is accepted.
            eng::logWarning("Level1: the item {} was found with no mission under way; ignored", self.path());
            return;
        }
        show(parent, false);
        AddQuestItem();
    }
}

// Both parts are needed: npc_quest keeps pointing at the last soldier after a mission ends, so
// on_quest tells whether one is under way, while the handle tells whether the soldier still exists
// for AddQuestItem to use.
bool Level1::acceptsQuestItem() const { return on_quest && npc_quest.get(); }

void Level1::openOffer(ButtonEffect& marker) {
    eng::GameObject& self = marker.gameObject();
    eng::GameObject* panel = childOf(self.parent(), 1);
    if (!panel) {
        eng::logWarning("Level1: the quest marker {} has no offer panel beside it", self.path());
        return;
    }
    // The panel goes back to the marker's rest scale before the punch, so an offer opened again
    // starts from the same size. The punch is an offset, not a target: a share of 1.2 would add
    // 0.2 of the rest scale in x and y, and nothing in depth.
    const glm::vec3 rest = marker.restScale();
    panel->transform().setLocalScale(rest);
    engine().tweens().punchScale(panel->transform(), glm::vec3(rest.x, rest.y, 0) * (kOfferPunchShare - 1.0f),
                                 kOfferPunchSeconds);
    show(panel, true);
    show(&self, false);
    NPC* npc = nullptr;
    if (eng::GameObject* soldier = marker.owningSoldier()) npc = soldier->getComponent<NPC>();
    if (npc) npc->stop_movement = true;
    Singletons::gameManager().playSfx(kSfxQuestOpen);
    // The timer runs after this method has returned, when the objects may be gone, so it keeps
    // handles and looks each one up again.
    eng::Handle<eng::GameObject> markerObject(&self), panelObject(panel);
    eng::Handle<NPC> walker(npc);
    engine().timers().schedule(marker, kOfferTimer, kOfferCloseSeconds, [markerObject, panelObject, walker] {
        eng::GameObject* p = panelObject.get();
        // A panel closed or accepted in the meantime is left alone. Without this test the timer
        // would bring back the marker of a mission that is already under way.
        if (!p || !p->activeSelf()) {
            eng::logInfo("can't close this, already closed");
            return;
        }
        show(markerObject.get(), true);
        show(p, false);
        if (NPC* w = walker.get()) w->stop_movement = false;
    });
}

void Level1::acceptMission(ButtonEffect& accept) {
    // Both flags describe the mission accepted last, so they are cleared before this one sets its
    // own.
    no_fetch = false;
    info_only = false;
    if (!accept.SpecialAudio.empty()) Singletons::gameManager().playSfx(accept.SpecialAudio);
    // The narration is copied now: the button may be gone by the time it starts.
    std::vector<CustomTiledProperty> narration = accept.SpecialNarration;
    const bool special = accept.hasSpecialNarration;
    // An information mission never sets on_quest. It hides the markers, plays its narration, and
    // the end step of StartDialog calls InformationCompleted because info_only is set.
    if (accept.InformationOnly) {
        info_only = true;
        InformationAccepted();
        // The pointer leads to the copy held by the timer's action, which lives for the whole
        // call. StartDialog copies each line's text and clip name out of it before returning.
        engine().timers().schedule(*this, kNarrationTimer, kInfoNarrationDelaySeconds,
                                   [this, narration, special] { StartDialog(special ? &narration : nullptr); });
        return;
    }
    eng::GameObject* panel = accept.gameObject().parent();
    eng::GameObject* marker = childOf(panel ? panel->parent() : nullptr, 0);
    eng::GameObject* soldier = accept.owningSoldier();
    // Tested before the panel is hidden, so a button placed elsewhere in the tree leaves its panel
    // open and starts no mission.
    if (!marker || !soldier) {
        eng::logWarning("Level1: the accept button {} has no quest marker or soldier above it; no mission",
                        accept.gameObject().path());
        return;
    }
    show(panel, false);
    QuestAccepted(marker, soldier);
    engine().timers().schedule(*this, kNarrationTimer, kAcceptNarrationDelaySeconds,
                               [this, narration, special] { StartDialog(special ? &narration : nullptr); });
    if (eng::GameObject* extra = accept.EnableGameObject.get()) {
        extra->setActive(true);
        Singletons::gameManager().playSfx(kSfxClickOk);
    }
    // With no_fetch set, AddQuestItem completes the mission at the item itself, with no walk back
    // to the soldier's finish element.
    if (accept.NoFetch) no_fetch = true;
}

// ---- The mission operations ------------------------------------------------

void Level1::QuestAccepted(eng::GameObject* QuestButton, eng::GameObject* NPCQuest) {
    if (!QuestButton || !NPCQuest) {
        eng::logWarning("Level1: QuestAccepted without a quest marker or a soldier; no mission");
        return;
    }
    for (auto& info : info_list) show(info.get(), false);
    // The marker's name is the mission's identity: QuestCompleted finds what to tick off by
    // comparing the names in quest_list with this one, so the name must not change while the
    // mission runs.
    quest_id = QuestButton->name();
    on_quest = true;
    eng::logInfo("ON QUEST! ID: {}", quest_id);
    npc_quest = NPCQuest;
    if (auto* npc = NPCQuest->getComponent<NPC>()) {
        npc->stop_movement = false;
        // The soldier remembers the marker, and through the marker's parent AddQuestItem and
        // QuestCompleted reach the finish element to show or hide it.
        npc->ButtonFinishedQuest = QuestButton;
    }
    // The other markers are hidden too, so no second offer can be opened from them until
    // QuestCompleted shows the free ones again.
    for (auto& marker : quest_list) show(marker.get(), false);
    if (MainScript* main = GameData::getInstance().main.get())
        main->PopUpQuest("MISIÓN " + markerTitle(quest_id) + " ACEPTADA!", " ", false);
}

void Level1::AddQuestItem() {
    eng::logInfo(" added quest item!");
    // The check is repeated here because AddQuestItem is also bound as an operation and can be
    // called without passing through questButtonReleased.
    if (!acceptsQuestItem()) {
        eng::logWarning("Level1: an item was found with no mission under way; ignored");
        return;
    }
    if (no_fetch) {
        QuestCompleted();
        return;
    }
    eng::GameObject* soldier = npc_quest.get();
    // The marker component is added at the first item and kept afterwards. QuestCompleted only
    // disables it, so a later mission for the same soldier finds it and enables it again.
    auto* marker = soldier->getComponent<TargetMarker>();
    if (!marker) marker = soldier->addComponent<TargetMarker>();
    marker->setEnabled(true);
    auto* npc = soldier->getComponent<NPC>();
    eng::GameObject* questMarker = npc ? npc->ButtonFinishedQuest.get() : nullptr;
    show(childOf(questMarker ? questMarker->parent() : nullptr, 2), true);
    if (eng::GameObject* icon = childOf(hud_item_quest.get(), 0)) {
        icon->setActive(true);
        // The icon must be transparent before the tween is made, since the tween takes the current
        // alpha as its starting point.
        setAlpha(*icon, 0);
        tweenAlpha(engine().tweens(), *icon, 1, kItemBlinkSeconds,
                   [](eng::Tween t) { t.ease(eng::Ease::OutQuad).loops(kItemBlinks, eng::LoopType::PingPong); });
    }
}

void Level1::QuestCompleted() {
    eng::logInfo("QuestCompleted");
    if (!on_quest) {
        eng::logWarning("Level1: QuestCompleted with no mission under way; ignored");
        return;
    }
    for (auto& h : quest_list) {
        eng::GameObject* marker = h.get();
        if (!marker || marker->name() != quest_id) continue;
        // A marker may enter the completed list once only, because questsLeft compares the sizes
        // of the two lists and a duplicate would count one mission as two.
        const bool already = std::any_of(quest_completed_list.begin(), quest_completed_list.end(),
                                         [marker](const auto& c) { return c.get() == marker; });
        if (already) continue;
        quest_completed_list.emplace_back(marker);
        eng::logInfo("added completed quest {}", marker->name());
    }
    eng::GameObject* soldier = npc_quest.get();
    // The finish element and the item icon go with the mission they belong to.
    if (auto* npc = soldier ? soldier->getComponent<NPC>() : nullptr)
        if (eng::GameObject* questMarker = npc->ButtonFinishedQuest.get())
            show(childOf(questMarker->parent(), 2), false);
    show(childOf(hud_item_quest.get(), 0), false);
    // This has to follow the loop that fills quest_completed_list, so that the mission just
    // finished is among the markers kept hidden.
    showFreeMarkers();
    for (auto& info : info_list) show(info.get(), true);
    if (soldier)
        if (auto* marker = soldier->getComponent<TargetMarker>()) marker->setEnabled(false);
    on_quest = false;
    std::string big = "MISIÓN COMPLETA!";
    // The title comes from the newest completed entry. If the list is empty or that marker no
    // longer exists, the plain line is shown.
    if (!quest_completed_list.empty())
        if (eng::GameObject* last = quest_completed_list.back().get())
            big = "MISIÓN " + markerTitle(last->name()) + " COMPLETA!";
    if (MainScript* main = GameData::getInstance().main.get()) main->PopUpQuest(big, "Buscá otras misiones!", true);
    const int left = questsLeft();
    eng::logInfo("quests left: {}", left);
    // The count left is also the index of the cell, so the row fills from its far end: with five
    // missions the first completion leaves 4 and ticks cell 4, and the last leaves 0 and ticks
    // cell 0.
    tickMissionSlot(left);
    if (left <= 0) {
        eng::logInfo("game won!");
        engine().timers().schedule(*this, kWinTimer, kMissionWinDelaySeconds, [this] {
            // winAllowed is asked when the delay has run out, not when the last mission ends, so
            // whatever changed in between counts.
            if (winAllowed()) requestWin();
        });
    }
}

void Level1::showFreeMarkers() {
    // Show everything first, then hide the completed ones. In the opposite order the finished
    // markers would come back.
    for (auto& marker : quest_list) show(marker.get(), true);
    for (auto& done : quest_completed_list) show(done.get(), false);
}

void Level1::tickMissionSlot(int slot) {
    eng::GameObject* row = childOf(hud_missions_left.get(), 0);
    if (!row) return;
    // The sign is tested before the cast, which would turn a negative slot into a huge index.
    if (slot < 0 || std::size_t(slot) >= row->childCount()) {
        eng::logWarning("Level1: the missions row has no slot {} ({} slots); nothing ticked", slot, row->childCount());
        return;
    }
    eng::GameObject* cell = row->child(std::size_t(slot));
    auto& tweens = engine().tweens();
    if (eng::GameObject* plain = childOf(cell, 0)) tweenAlpha(tweens, *plain, 0, kTickSeconds);
    if (eng::GameObject* ticked = childOf(cell, 1)) {
        ticked->setActive(true);
        setAlpha(*ticked, 0);
        tweenAlpha(tweens, *ticked, 1, kTickSeconds);
        // The scale is reset so that the pulse starts from full size, whatever an earlier tween
        // left behind.
        ticked->transform().setLocalScale(glm::vec3(1, 1, 1));
        tweens.punchScale(ticked->transform(), glm::vec3(kTickPulseShare - 1.0f, kTickPulseShare - 1.0f, 0),
                          kTickPulseSeconds);
    }
}

void Level1::InformationAccepted() {
    for (auto& marker : quest_list) show(marker.get(), false);
    for (auto& info : info_list) show(info.get(), false);
}

void Level1::InformationCompleted() {
    // While a mission is under way its markers must stay hidden, even if an information narration
    // ends in the meantime. QuestCompleted shows them later.
    if (on_quest) return;
    showFreeMarkers();
    for (auto& info : info_list) show(info.get(), true);
}

void Level1::ToggleQuestHUD() {
    eng::GameObject* panel = hud_item_quest.get();
    if (!panel) return;
    // This is the state before the switch: an open panel closes, so the food button returns and
    // the click trap goes, and the other way round.
    const bool open = panel->activeSelf();
    show(btn_food.get(), open);
    show(click_trap.get(), !open);
    panel->setActive(!open);
}

void Level1::MissionTree() {
    eng::logInfo("sucess!");
    if (eng::SkeletonAnimation* spine = player_spine.get()) spine->setAttachment(kAxeSlot, kAxeSlot);
}

}  // namespace game
