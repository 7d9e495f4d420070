// The game's hooks into the runner.
#include "game/state/game_install.h"

#include "engine/services/report_values.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"
#include "game/world/world_report.h"

namespace game {

void installGame(eng::Engine& engine) {
    // A new engine is a new launch: the demo plays each walkthrough from one.
    Singletons::reset();
    auto& report = eng::ReportValues::of(engine);
    report.set("isWin", [] { return eng::ReportValue(GameData::getInstance().isWin); });
    report.set("isFail", [] { return eng::ReportValue(GameData::getInstance().isFail); });
    installWorldReport(engine);
}

}  // namespace game
