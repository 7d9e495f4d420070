// Progress loading and the offline social service.
#include "game/state/game_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"

namespace game {

namespace {
constexpr int kRewardCoins = 1000;
}

GameManager& GameManager::getInstance() { return Singletons::gameManager(); }

void GameManager::init() {
    auto& gd = GameData::getInstance();
    gd.resetData();
    CacheInterestial();
    showBanner();
    auto* e = engine();
    music = e ? e->find("music") : nullptr;
    gd.levelPassed = GameData::totalLevel;  // every level is open
    auto* s = store();
    gd.lvStar.clear();
    for (int n = 0; n <= GameData::totalLevel; ++n) gd.lvStar.push_back(s ? s->getInt(keys::levelStar(n), 0) : 0);
    gd.isSoundOn = s ? s->getInt(keys::kSound, 0) : 0;
    gd.isSfxOn = s ? s->getInt(keys::kSfx, 0) : 0;
    gd.low_quality = s ? s->getInt(keys::kLowQuality, 0) : 0;
}

void GameManager::makeReward() {
    auto& gd = GameData::getInstance();
    gd.coin += kRewardCoins;
    auto* s = store();
    if (s) s->setInt(keys::kCoin, gd.coin);
    if (auto* e = engine())
        if (auto* bar = e->find("PanelTopBar")) bar->sendMessage("refreshView");
    if (s) s->save();
}

// The offline service never authenticates, so only the log lines remain.
void GameManager::initGameCenter() { HandleAuthenticated(false); }

void GameManager::HandleAuthenticated(bool success) {
    if (success) isAuthored = true;
}

void GameManager::ReportProgress(const std::string&, double) {}
void GameManager::ShowAchievements() {}
void GameManager::ShowLeaderboard() { eng::logInfo("showLeaderboard"); }

void GameManager::submitGameCenter() {
    if (isAuthored) eng::logInfo("submitting score...");
}

void GameManager::ReportScore(const std::string&, long) {}

}  // namespace game
