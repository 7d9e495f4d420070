// Progress loading, the social service calls (offline: the local player is
// never authenticated) and the advert calls (none: the game shows no adverts).
// The sound service lives here too.
#pragma once

#include "engine/core/handle.h"

#include <string>

namespace eng {
class GameObject;
}

namespace game {

class GameManager final : public eng::Object {
public:
    static GameManager& getInstance();

    // Reloads progress and settings from the store.
    void init();

    bool isAuthored = false;
    eng::Handle<eng::GameObject> music;

    // Social service, offline.
    void initGameCenter();
    void HandleAuthenticated(bool success);
    void ReportProgress(const std::string& achievementId, double progress);
    void ShowAchievements();
    void ShowLeaderboard();
    void submitGameCenter();
    void ReportScore(const std::string& leaderboardId, long score);

    // Adverts: the game has none; the calls stay so menus and scenes can make them.
    void initAds() {}
    void CacheInterestial() {}
    void showBanner() {}
    void hideBanner(bool) {}
    void ShowInterestitial() {}
    void ShowRewardedAd() {}

private:
    friend struct Singletons;
    friend class GameManagerTestAccess;
    GameManager() = default;
    // The grant a rewarded advert would give; nothing calls it.
    void makeReward();
};

}  // namespace game
