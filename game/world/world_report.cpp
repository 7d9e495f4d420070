// The world's report values, read from the running world controller.
#include "game/world/world_report.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services/report_values.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/timer_service.h"
#include "game/player/move_to_click_input.h"
#include "game/world/level1.h"
#include "game/world/npc.h"
#include "game/world/world_names.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

namespace {

// Registers one callback per report name, and each looks up the current Level1 when it is
// evaluated, so nothing is copied at installation. Plain values come straight from the level,
// while the soldier counts go through one helper that walks npc_list with a caller's test.
constexpr std::string_view kSitting = "idle_sit";  // both sitting variants start so

// Entries whose object is gone or has no NPC component are passed over before `counts` is called,
// so the test can rely on a live NPC.
std::int64_t countSoldiers(const std::function<bool(const NPC&)>& counts) {
    Level1* level = Level1::instance.get();
    if (!level) return 0;
    std::int64_t n = 0;
    for (const auto& h : level->npc_list)
        if (eng::GameObject* o = h.get())
            if (const NPC* npc = o->getComponent<NPC>(); npc && counts(*npc)) ++n;
    return n;
}

// Taking a pointer to member lets the three integer needs share one null check.
eng::ReportValue stat(int Level1::*field) {
    Level1* level = Level1::instance.get();
    return std::int64_t(level ? level->*field : 0);
}

}  // namespace

void installWorldReport(eng::Engine& engine) {
    auto& report = eng::ReportValues::of(engine);
    report.set("stats_food", [] { return stat(&Level1::stats_food); });
    report.set("stats_cold", [] { return stat(&Level1::stats_cold); });
    report.set("stats_energy", [] { return stat(&Level1::stats_energy); });
    report.set("stats_victory", [] {
        Level1* level = Level1::instance.get();
        return eng::ReportValue(double(level ? level->stats_victory : 0));
    });
    report.set("playerX", [] {
        Level1* level = Level1::instance.get();
        eng::GameObject* player = level ? level->player.get() : nullptr;
        return eng::ReportValue(double(player ? player->transform().position().x : 0));
    });
    // The level is checked first because `riding` belongs to the class, not to a level, and could
    // be true with none running.
    report.set("riding", [] { return eng::ReportValue(Level1::instance.get() && MoveToClickInput::riding); });
    // This is the raw list size, so it also includes entries that countSoldiers() would skip.
    report.set("npcCount", [] {
        Level1* level = Level1::instance.get();
        return eng::ReportValue(std::int64_t(level ? level->npc_list.size() : 0));
    });
    report.set("coldSoldiers", [] { return eng::ReportValue(countSoldiers([](const NPC& n) { return n.isCold; })); });
    report.set("sittingSoldiers", [] {
        return eng::ReportValue(countSoldiers([](const NPC& n) {
            eng::SkeletonAnimation* s = n.skeletonAnimation.get();
            return s && s->currentAnimationName(0).starts_with(kSitting);
        }));
    });
    // The callback runs after this function has returned and holds the engine by reference, so the
    // engine must outlive it.
    report.set("followingSoldiers", [&engine] {
        return eng::ReportValue(countSoldiers(
            [&engine](const NPC& n) { return engine.timers().isPending(n.gameObject(), world_names::kFollowTimer); }));
    });
}

}  // namespace game
