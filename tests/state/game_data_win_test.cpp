// Keeping a won level: the score and the stars go together, and a score that
// was kept without its stars (a process killed between two writes, before a
// win was one transaction) gets them at the next win.
#include "engine/store/settings_store.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

#include <optional>

namespace {

constexpr int kScore = 1337;
constexpr int kStars = 3;
constexpr int kLevel = 5;

class StoreWin : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }
    eng::SettingsStore& store() { return engine().store(); }
    std::optional<int> stored(const std::string& key) {
        if (!store().hasKey(key)) return std::nullopt;
        return store().getInt(key);
    }
};

struct WinCase {
    const char* name;
    std::optional<int> scoreBefore;
    std::optional<int> starsBefore;
    int starsAfter;
    bool scoreWritten;  // the "tallscore" line
    bool repaired;
    int shownStars;  // what the level menu will show, from 0
};

TEST_F(StoreWin, ScoreAndStarsEndTogether) {
    const WinCase cases[] = {
        {"first win", std::nullopt, std::nullopt, kStars, true, false, kStars},
        {"score kept without its stars", kScore, std::nullopt, kStars, false, true, kStars},
        {"won before: nothing changes", kScore, 2, 2, false, false, 0},
        {"stars kept without a score", std::nullopt, kStars, kStars, true, false, kStars},
        {"a lower score is raised", 10, 1, kStars, true, false, kStars},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        log.clear();
        if (c.scoreBefore) store().setInt(game::keys::levelScore(kLevel), *c.scoreBefore);
        if (c.starsBefore) store().setInt(game::keys::levelStar(kLevel), *c.starsBefore);
        auto& gd = game::GameData::getInstance();
        gd.lvStar.assign(game::GameData::totalLevel + 1, 0);

        gd.storeWin(store(), kLevel, kScore, kStars);

        EXPECT_EQ(stored(game::keys::levelScore(kLevel)), kScore);
        EXPECT_EQ(stored(game::keys::levelStar(kLevel)), c.starsAfter);
        EXPECT_EQ(log.contains("1337tallscore 5"), c.scoreWritten);
        EXPECT_EQ(log.contains("kept without its stars"), c.repaired);
        EXPECT_EQ(gd.lvStar[kLevel], c.shownStars);
        EXPECT_EQ(store().waitingChanges(), 0u);
    }
}

TEST_F(StoreWin, PassingALevelKeepsTheNextOneAndTheHints) {
    auto& gd = game::GameData::getInstance();
    gd.levelPassed = 2;
    gd.tipRemain = 4;
    gd.storeWin(store(), kLevel, kScore, kStars);
    EXPECT_EQ(stored(game::keys::kLevelPassed), kLevel + 1);
    EXPECT_EQ(stored(game::keys::kTipRemain), 4);
    EXPECT_EQ(gd.levelPassed, kLevel + 1);
    EXPECT_TRUE(log.contains("saving.."));

    // Every level is open in the game itself, so a win there passes nothing.
    store().deleteAll();
    log.clear();
    gd.levelPassed = game::GameData::totalLevel;
    gd.storeWin(store(), kLevel, kScore, kStars);
    EXPECT_FALSE(store().hasKey(game::keys::kLevelPassed));
    EXPECT_FALSE(log.contains("saving.."));
}

}  // namespace
