// Game state, the lock and the hint clock's start.
#include "game/state/game_data.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/store/settings_store.h"
#include "game/flow/main_script.h"
#include "game/state/singletons.h"

#include <chrono>
#include <ctime>

namespace game {

// Connects the game state to the running engine and its settings store, both looked up on each
// call. resetData clears the flags of the level and reloads the hint count and hint clock;
// storeWin later writes a win back. Without an engine there is no store: resetData falls back to
// defaults and lockGame changes only its flag. Questions about the running level go through
// `main`, which may be empty.
eng::Engine* engine() { return eng::Engine::current(); }

eng::SettingsStore* store() {
    auto* e = engine();
    return e ? &e->store() : nullptr;
}

GameData& GameData::getInstance() { return Singletons::gameData(); }

// reserve() sets capacity only: lvStar stays empty until GameManager::init fills it, which is why
// storeWin checks the size before writing.
GameData::GameData() : clock(&GameData::localSecondsSinceYear1) { lvStar.reserve(kStarCapacity); }

std::int64_t GameData::localSecondsSinceYear1() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // timegm of the local broken-down time gives the local wall clock as if UTC.
    std::int64_t localUnix = std::int64_t(timegm(&local));
    // In a zone two hours ahead of UTC, Unix time 0 becomes 7200 + 62135596800 = 62135604000.
    return localUnix + kEpochSecondsSinceYear1;
}

void GameData::resetData() {
    islock_ = false;
    isWin = false;
    isFail = false;
    auto* s = store();
    tipRemain = s ? s->getInt(keys::kTipRemain, 1) : 1;
    tickStartTime = s ? s->getString(keys::kTickStartTime, "0") : std::string("0");
    if (tickStartTime == "0") {
        // First run: the clock starts 50 days back, so the first hint recharge
        // check succeeds at once.
        tickStartTime = std::to_string(clock() - kFirstRunClockOffsetSeconds);
        // Kept as text because the count is far beyond a 32-bit int.
        if (s) s->setString(keys::kTickStartTime, tickStartTime);
    }
    cLvShowedTip = false;
}

void GameData::storeWin(eng::SettingsStore& s, int level, int score, int stars) {
    // Level 20 gives 21; level 21 has no successor and gives 0, so it cannot raise a levelPassed
    // of 0 or more.
    const int next = level < totalLevel ? level + 1 : 0;
    bool passedLevel = false;
    s.transaction([&] {
        if (levelPassed < next) {
            eng::logInfo("saving..");
            s.setInt(keys::kLevelPassed, next);
            levelPassed = next;
            s.setInt(keys::kTipRemain, tipRemain);
            passedLevel = true;
        }
        const bool scoredBefore = s.getInt(keys::levelScore(level), 0) >= score;
        // This return leaves only the lambda, so the save() after the transaction still runs if
        // passedLevel was set.
        if (scoredBefore && s.hasKey(keys::levelStar(level))) return;  // won before: nothing changes
        if (scoredBefore) {
            eng::logWarning("level {}: its score was kept without its stars; keeping them now", level);
        } else {
            s.setInt(keys::levelScore(level), score);
            eng::logInfo("{}tallscore {}", score, level);
        }
        if (level >= 0 && std::size_t(level) < lvStar.size()) lvStar[std::size_t(level)] = stars;
        // Stored stars only go up: with 2 stored, 3 is written (2 <= 2) but another 2 is not (2 <=
        // 1 fails).
        if (s.getInt(keys::levelStar(level), 0) <= stars - 1) s.setInt(keys::levelStar(level), stars);
    });
    if (passedLevel) s.save();
}

void GameData::lockGame(bool lock, bool stopTime) {
    islock_ = lock;
    // A lock that stopped time needs an unlock with stopTime also true, or the time scale stays 0.
    if (!stopTime) return;
    if (auto* e = engine()) e->time().timeScale = lock ? 0.0f : 1.0f;
}

namespace {
MainScript* runningLevel(const char* asker) {
    MainScript* main = GameData::getInstance().main.get();
    if (!main) eng::logOnce(eng::LogLevel::Warning, std::string(asker) + ": no level controller is running");
    return main;
}
}  // namespace

bool GameData::PanelTaskUp() {
    MainScript* main = runningLevel("PanelTaskUp");
    eng::GameObject* task = main ? main->panelConsigna.get() : nullptr;
    return task && task->activeInHierarchy();
}

eng::SkeletonAnimation* GameData::getPetSkeleton() {
    MainScript* main = runningLevel("getPetSkeleton");
    return main ? main->skeletonAnimation.get() : nullptr;
}

}  // namespace game
