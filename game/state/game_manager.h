// Progress loading, the social service calls (offline: the local player is
// never authenticated) and the advert calls (none: the game shows no adverts).
// The sound service lives here too.
#pragma once

#include "engine/core/handle.h"

#include <map>
#include <string>
#include <vector>

namespace eng {
class AudioSource;
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class GameManager final : public eng::Object {
public:
    static GameManager& getInstance();

    // Reloads progress and settings from the store.
    void init();

    bool isAuthored = false;
    eng::Handle<eng::GameObject> music;

    // The sound service. Every sound plays by name ("sound\\" + name) on the
    // pool of the "music" object.
    static constexpr float kMusicVolume = 0.2f;
    std::vector<eng::Handle<eng::AudioSource>> currentSFX;
    std::map<std::string, int> sfxdic;
    eng::Handle<eng::AudioSource> cWalk;
    eng::Handle<eng::AudioSource> bgMusic;
    std::string musicName;
    bool noToggleSound = false;
    // The world level's player, against whom effect distances are measured;
    // the world level controller sets it.
    eng::Handle<eng::GameObject> player;

    void playMusic(const std::string& str, bool isforce);
    eng::AudioSource* playSfx(const std::string& str, float Volume = 1, float Pitch = 1,
                              eng::Transform* soundOrigin = nullptr);
    void stopBGMusic();
    void stopAllSFX();
    bool isPlayingSfx(const std::string& str) const;
    void stopMusic(const std::string& name);
    void toggleSound() {}
    void setToggleState();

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
