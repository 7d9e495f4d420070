// Progress loading, the lock and the hint clock's first start.
#include "game/state/game_data.h"
#include "engine/store/settings_store.h"
#include "game/state/game_manager.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

namespace {

// Plays through launches of the game on one settings store and checks what GameData holds after
// each. A launch is imitated by resetting the singletons: the next getInstance starts afresh while
// the engine and its store stay, so whatever survives must have come from the store. References
// taken before a reset belong to the old launch and have to be fetched again. The clock is
// replaced where exact times matter.
class GameState : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
    }
    void TearDown() override {
        // The singletons go first, while the engine they worked with is still there.
        game::Singletons::reset();
        EngineFixture::TearDown();
    }
    // A fresh launch of the game on the same store.
    void relaunch() { game::Singletons::reset(); }
};

TEST_F(GameState, EmptyStoreOpensEveryLevelWithDefaults) {
    // Fetched for its effect: the progress is loaded when the manager is created.
    auto& gm = game::GameManager::getInstance();
    (void)gm;
    auto& gd = game::GameData::getInstance();
    EXPECT_EQ(gd.levelPassed, game::GameData::totalLevel);
    ASSERT_EQ(gd.lvStar.size(), 22u);
    for (int s : gd.lvStar) EXPECT_EQ(s, 0);
    EXPECT_EQ(gd.coin, 20);
    EXPECT_EQ(gd.tipRemain, 1);
    // For both sound settings 0 is the audible state; the sound service tests mute with 1.
    EXPECT_EQ(gd.isSoundOn, 0);
    EXPECT_EQ(gd.isSfxOn, 0);
    EXPECT_EQ(gd.low_quality, 0);
    game::GameManager::getInstance().init();
    EXPECT_EQ(gd.lvStar.size(), 22u);  // a second load replaces, never appends
}

TEST_F(GameState, StoredStarsAndSettingsAreReloaded) {
    engine().store().setInt("levelStar_5", 3);
    engine().store().setInt("sound", 1);
    engine().store().setInt("low_quality", 1);
    auto& gd = game::GameData::getInstance();
    // Created after gd was taken, to show that loading fills the existing GameData. Stars are
    // indexed by level number, so levelStar_5 lands in lvStar[5].
    game::GameManager::getInstance();
    EXPECT_EQ(gd.lvStar[5], 3);
    EXPECT_EQ(gd.isSoundOn, 1);
    EXPECT_EQ(gd.low_quality, 1);
}

TEST_F(GameState, HintClockStartsFiftyDaysBackOnceOnly) {
    auto& gd = game::GameData::getInstance();
    gd.clock = [] { return std::int64_t(63900000000); };
    gd.resetData();
    // 50 days are 4320000 seconds, which gives 63895680000. That does not fit 32 bits, hence the
    // 64-bit arithmetic and the value kept as text.
    EXPECT_EQ(gd.tickStartTime, std::to_string(63900000000 - 50LL * 86400));
    EXPECT_EQ(engine().store().getString("tickStartTime"), gd.tickStartTime);
    relaunch();
    auto& again = game::GameData::getInstance();
    // The clock is now 100000000 seconds later, so a start time worked out anew would differ from
    // the stored one.
    again.clock = [] { return std::int64_t(64000000000); };
    again.resetData();
    EXPECT_EQ(again.tickStartTime, std::to_string(63900000000 - 50LL * 86400));
}

TEST_F(GameState, RealClockCountsFromYearOne) {
    // 2020-01-01 is about 63.7 thousand million seconds after the start of year 1.
    EXPECT_GT(game::GameData::localSecondsSinceYear1(), 63713000000);
    // Roughly the year 2219. Seconds counted from 1970 would miss the lower bound, and
    // milliseconds would overshoot this one.
    EXPECT_LT(game::GameData::localSecondsSinceYear1(), 70000000000);
}

TEST_F(GameState, LockWithAndWithoutStoppingTime) {
    auto& gd = game::GameData::getInstance();
    engine().time().timeScale = 0.5f;
    gd.lockGame(true, false);
    EXPECT_TRUE(gd.isLock());
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.5f);
    // Unlocking with the time flag sets the scale to 1; it does not bring back the 0.5 from
    // before.
    gd.lockGame(false, true);
    EXPECT_FALSE(gd.isLock());
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1.0f);
    gd.lockGame(true, true);
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.0f);
    gd.resetData();
    EXPECT_FALSE(gd.isLock());
}

TEST_F(GameState, CoinsStartAtTwentyOnEveryLaunch) {
    auto& gd = game::GameData::getInstance();
    gd.coin = 5;
    // Memory and store both say 5, so the 20 below shows that the stored coins are not taken over,
    // and the last check that they are not overwritten either.
    engine().store().setInt("coin", 5);
    relaunch();
    game::GameManager::getInstance();
    EXPECT_EQ(game::GameData::getInstance().coin, 20);
    EXPECT_EQ(engine().store().getInt("coin"), 5);
}

}  // namespace
