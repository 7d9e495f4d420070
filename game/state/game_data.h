// The running game's state and the progress it keeps: current level, stars,
// coins, hints, settings, the running level's win and fail flags, the input
// lock and the running level controller. One instance for the whole process.
#pragma once

#include "engine/core/handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Engine;
class SettingsStore;
class SkeletonAnimation;
}  // namespace eng

namespace game {

class MainScript;

// Settings-store keys: every key the game reads or writes.
namespace keys {
inline constexpr const char* kLevelPassed = "levelPassed";
inline constexpr const char* kLevelStarPrefix = "levelStar_";
inline constexpr const char* kLevelScorePrefix = "levelScore_";
inline constexpr const char* kTipRemain = "tipRemain";
inline constexpr const char* kTickStartTime = "tickStartTime";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kSfx = "sfx";
inline constexpr const char* kLowQuality = "low_quality";
inline constexpr const char* kBowScore = "Score";
inline std::string levelStar(int n) { return kLevelStarPrefix + std::to_string(n); }
inline std::string levelScore(int n) { return kLevelScorePrefix + std::to_string(n); }
}  // namespace keys

class GameData {
public:
    static constexpr int totalLevel = 21;
    static constexpr int kStartCoins = 20;
    static constexpr int kStarCapacity = 260;
    // Seconds between the start of year 1 and the Unix epoch.
    static constexpr std::int64_t kEpochSecondsSinceYear1 = 62135596800;
    static constexpr std::int64_t kFirstRunClockOffsetSeconds = 50LL * 24 * 3600;

    static GameData& getInstance();

    int levelPassed = 0;
    int cLevel = 0;
    int isSoundOn = 0;  // 1: music muted
    int isSfxOn = 0;    // 1: effects muted
    int low_quality = 0;
    int tipRemain = 0;
    int coin = kStartCoins;
    eng::Handle<MainScript> main;
    bool isWin = false;
    bool isFail = false;
    std::string tickStartTime = "0";
    std::vector<int> lvStar;
    bool cLvShowedTip = false;

    bool isLock() const { return islock_; }
    void resetData();
    // Keeps a won level in the store, all of it in one transaction so a
    // process killed meanwhile keeps either the whole win or none of it:
    // the next level passed (with the hints left), the score and the stars.
    // A level won before changes nothing, except that a score stored without
    // its stars gets them.
    void storeWin(eng::SettingsStore& store, int level, int score, int stars);
    void lockGame(bool lock, bool stopTime);
    // Whether the running level's instruction panel is up; false (logged)
    // outside a level scene.
    static bool PanelTaskUp();
    // The running level's character; none outside a level scene.
    static eng::SkeletonAnimation* getPetSkeleton();

    // Local date and time in whole seconds since the start of year 1; tests
    // replace it to set the hint clock.
    std::function<std::int64_t()> clock;
    static std::int64_t localSecondsSinceYear1();

private:
    friend struct Singletons;
    GameData();
    bool islock_ = false;
};

// The store and engine the game state talks to: the running engine's.
eng::Engine* engine();
eng::SettingsStore* store();

}  // namespace game
