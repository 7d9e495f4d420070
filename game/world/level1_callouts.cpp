// The general's call-outs and the narration: the world controller's operations for them.
#include "game/world/level1.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/text_mesh.h"
#include "engine/timing/timer_service.h"
#include "game/world/npc.h"
#include "game/world/world_names.h"

#include <glm/geometric.hpp>

#include <array>

namespace game {

namespace {

constexpr const char* kBubbleTimer = "CallOut";
constexpr std::array<const char*, 4> kCalls{"Hey!", "Por acá!", "Vengan!", "Siganme!"};
constexpr const char* kOnHorse = "Estoy en caballo!";
constexpr const char* kGetDownFirst = "Necesito bajar primero!";
constexpr float kEvenChance = 0.5f;

}  // namespace

void Level1::bindCallOuts(eng::Binder<Level1>& b) { b.op("CallOut", &Level1::CallOut).op("CallNPC", &Level1::CallNPC); }

void Level1::CallOut(const std::string& text) {
    eng::GameObject* bubble = BubblePlayer.get();
    if (!bubble) {
        eng::logOnce(eng::LogLevel::Warning, "Level1: no speech bubble (BubblePlayer); the general says nothing");
        return;
    }
    bubble->setActive(true);
    const std::string line =
        text.empty() ? kCalls[std::size_t(engine().random().range(1, int(kCalls.size())) - 1)] : text;
    if (auto* label = bubble->getComponentInChildren<eng::TextMesh>(true)) label->text = line;
    // One pending hide: a new call-out keeps the bubble up for its own three seconds.
    engine().timers().schedule(*this, kBubbleTimer, kBubbleSeconds, [this] {
        if (eng::GameObject* b = BubblePlayer.get()) b->setActive(false);
    });
}

void Level1::refuseWhileRiding() { CallOut(engine().random().value() < kEvenChance ? kOnHorse : kGetDownFirst); }

void Level1::CallNPC() {
    CallOut("");
    const eng::GameObject* general = player.get();
    if (!general) return;
    const glm::vec3 g = general->transform().position();
    auto& timers = engine().timers();
    int answered = 0;
    for (const auto& h : npc_list) {
        eng::GameObject* soldier = h.get();
        if (!soldier || soldier->isDestroyed() || !soldier->activeInHierarchy()) continue;
        const glm::vec3 p = soldier->transform().position();
        if (glm::distance(glm::vec2(p), glm::vec2(g)) >= kCallReach) continue;
        // Each call follows on its own key, so a second call adds to the
        // first; "follow" is pending while any call still runs (they all
        // last as long, so the newest ends last).
        eng::Handle<eng::GameObject> who = soldier;
        timers.schedule(
            *soldier, timers.uniqueKey(), kFollowStepSeconds,
            [who] {
                // Through the controller's handle: the step lives on the soldier.
                const Level1* level = instance.get();
                eng::GameObject* s = who.get();
                auto* npc = s ? s->getComponent<NPC>() : nullptr;
                const eng::GameObject* lead = level ? level->player.get() : nullptr;
                if (!npc || !lead) return;
                if (npc->stationary || npc->isEnemy || (npc->near_bonfire && npc->isCold) || npc->isStarving) return;
                const glm::vec3 at = lead->transform().position();
                npc->targetPosition = {at.x, at.y};
            },
            kFollowSteps);
        timers.schedule(*soldier, world_names::kFollowTimer, kFollowStepSeconds * float(kFollowSteps), [] {});
        ++answered;
    }
    eng::logInfo("call: {} soldiers come", answered);
}

}  // namespace game
