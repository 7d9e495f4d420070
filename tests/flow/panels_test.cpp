// The hint, skip and coin panels on a fresh launch's 20 coins, and the free
// hint's recharge on a clock the tests set.
#include "engine/core/engine.h"
#include "engine/services/localization.h"
#include "game/flow/panel_ask_skip.h"
#include "game/flow/panel_ask_tip.h"
#include "game/flow/panel_no_tip.h"
#include "tests/flow/flow_fixture.h"

namespace {

// Walks the hint, skip and shop panels from the coins of a fresh launch and checks the game lock
// and the time scale around the slides. Opening a panel locks the game and stops time; its
// slide-out has to finish before the lock lifts, and the game stays locked if another panel has
// taken over. Coins spent change in gd() and in the store together. The recharge tests write the
// store before startLevel, which reads the hint count from it, and then set gd().clock to a fixed
// kNow.
constexpr std::int64_t kNow = 63900000000;  // seconds since the start of year 1
// The stored start time lies fifty days before the first run it stands for. For a run 200 s ago
// the tests store 63900000000 - 200 - 4320000 = 63895679800.
constexpr std::int64_t kFiftyDays = 50LL * 24 * 3600;

class Panels : public flowtest::LevelFixture {
protected:
    void askTip() { at("GameUI/PanelAskTip")->getComponent<game::PanelAskTip>()->showMe(); }
    void askSkip() { press("GameUI/btnSkip"); }
    // Long enough for either direction: slide-ins are at rest after 0.75 s, while slide-outs still
    // hold the lock at 0.5 s and are done by 1.05 s.
    void slide() { seconds(1.05f); }
};

// The hint costs 20, so the purse goes from 20 to 0. Once paid for, it opens again in the same
// level even with 0 coins, but the payment does not carry over: in level5 the same request ends at
// PanelNotEnough.
TEST_F(Panels, BuyingTheHintThenSeeingItAgainForFree) {
    startLevel("level4");
    press("GameUI/btnHint");
    EXPECT_TRUE(shown("GameUI/PanelAskTip"));
    EXPECT_TRUE(gd().isLock());
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(label("GameUI/PanelAskTip/panel/tiptitle"), engine().locale().text("askTipTitle"));
    seconds(0.75f);  // slides in while time stands still
    EXPECT_NEAR(localY("GameUI/PanelAskTip/panel"), 40.0f, 0.01f);

    press("GameUI/PanelAskTip/panel/btnYes");
    EXPECT_EQ(gd().coin, 0);
    EXPECT_EQ(stored("coin"), 0);
    EXPECT_EQ(label("GameUI/CoinBar/txtCoin"), "0");
    EXPECT_TRUE(shown("GameUI/PanelDisplayTip"));
    slide();
    EXPECT_FALSE(shown("GameUI/PanelAskTip"));
    EXPECT_NEAR(localY("GameUI/PanelDisplayTip/panel"), 40.0f, 0.01f);
    EXPECT_EQ(label("GameUI/PanelDisplayTip/panel/txtDisplayTipContent"), engine().locale().text("level4tip"));
    EXPECT_TRUE(gd().isLock());  // the ask panel's slide-out unlocked; the hint locks again
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);

    press("GameUI/PanelDisplayTip/panel/btnClose");
    slide();
    EXPECT_FALSE(shown("GameUI/PanelDisplayTip"));
    EXPECT_FALSE(gd().isLock());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    // Asked again in this level: the hint at once, though the coins are spent.
    askTip();
    EXPECT_TRUE(shown("GameUI/PanelDisplayTip"));
    EXPECT_FALSE(shown("GameUI/PanelAskTip"));
    EXPECT_FALSE(shown("GameUI/PanelNotEnough"));
    EXPECT_EQ(gd().coin, 0);
    press("GameUI/PanelDisplayTip/panel/btnClose");
    slide();

    // The next level's hint is not paid for.
    startLevel("level5");
    askTip();
    EXPECT_TRUE(shown("GameUI/PanelNotEnough"));
    EXPECT_FALSE(shown("GameUI/PanelAskTip"));
    EXPECT_EQ(label("GameUI/PanelNotEnough/panel/btnBuyCoin"), engine().locale().text("btnBuy"));
}

TEST_F(Panels, CancelUnlocksWhenTheSlideEnds) {
    startLevel("level4");
    askTip();
    seconds(0.75f);
    press("GameUI/PanelAskTip/panel/btnCancel");
    seconds(0.5f);
    EXPECT_TRUE(gd().isLock());
    seconds(0.55f);
    EXPECT_FALSE(shown("GameUI/PanelAskTip"));
    EXPECT_NEAR(localY("GameUI/PanelAskTip/panel"), 460.0f, 0.01f);
    EXPECT_FALSE(gd().isLock());
    EXPECT_EQ(gd().coin, 20);
}

TEST_F(Panels, SkippingNeedsSixtyCoins) {
    startLevel("level4");
    askSkip();
    EXPECT_TRUE(shown("GameUI/PanelNotEnough"));
    EXPECT_FALSE(shown("GameUI/PanelAskSkip"));
    EXPECT_TRUE(gd().isLock());

    startLevel("level4");
    // 80 covers the price of 60 and leaves 20; the 20 of a fresh launch fell short above.
    gd().coin = 80;
    seconds(0.6f);  // past the level's fade-in
    askSkip();
    EXPECT_TRUE(shown("GameUI/PanelAskSkip"));
    EXPECT_FALSE(shown("GameUI/PanelNotEnough"));
    EXPECT_EQ(label("GameUI/PanelAskSkip/panel/skiptip"), engine().locale().text("askSkipHit"));
    press("GameUI/PanelAskSkip/panel/btnYes");
    EXPECT_EQ(gd().coin, 20);
    EXPECT_EQ(stored("coin"), 20);
    seconds(0.55f);
    EXPECT_EQ(transition().target(), "level5");
}

TEST_F(Panels, TheShopUnlocksOnlyWhenItCloses) {
    startLevel("level4");
    gd().coin = 0;
    askTip();
    slide();
    press("GameUI/PanelNotEnough/panel/btnBuyCoin");
    EXPECT_TRUE(shown("GameUI/PanelBuyCoin"));
    slide();
    EXPECT_FALSE(shown("GameUI/PanelNotEnough"));
    // Opening the shop from PanelNotEnough hands the lock on: that panel's slide-out must not free
    // the game or restart time while the shop is open.
    EXPECT_TRUE(gd().isLock());
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_NEAR(localY("GameUI/PanelBuyCoin/panel"), 40.0f, 0.01f);
    // The text number is one above the row number, so row2 carries price3 and price3tip.
    EXPECT_EQ(label("GameUI/PanelBuyCoin/panel/row2/lbDetail"), engine().locale().text("price3tip"));
    EXPECT_EQ(label("GameUI/PanelBuyCoin/panel/row2/btnBuyCoin"), engine().locale().text("price3"));

    log.clear();
    press("GameUI/PanelBuyCoin/panel/row3/btnBuyCoin");
    EXPECT_EQ(log.lines().back(), "3");
    EXPECT_EQ(plays("select"), 1);
    EXPECT_EQ(gd().coin, 0);
    at("GameUI/PanelBuyCoin")->sendMessage("OnHideCompleted", std::string("other"));
    EXPECT_TRUE(shown("GameUI/PanelBuyCoin"));  // only its own close counts

    press("GameUI/PanelBuyCoin/panel/btnClose");
    seconds(0.5f);
    EXPECT_TRUE(gd().isLock());
    seconds(0.55f);
    EXPECT_FALSE(shown("GameUI/PanelBuyCoin"));
    EXPECT_NEAR(localY("GameUI/PanelBuyCoin/panel"), 600.0f, 0.01f);
    EXPECT_FALSE(gd().isLock());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(Panels, TheLevelsShopButtonOpensTheShop) {
    startLevel("level4");
    main().OnClick(make("btnBuyCoin"));
    EXPECT_TRUE(shown("GameUI/PanelBuyCoin"));
    EXPECT_TRUE(gd().isLock());
}

// Seconds since the first run, and whether they are enough: 100 are not, 200 are, and exactly 180
// are too, so the limit is inclusive.
struct RechargeCase {
    std::int64_t firstRunSecondsAgo;
    bool recharged;
};

TEST_F(Panels, FreeHintRechargesThreeMinutesAfterTheFirstRun) {
    for (const RechargeCase c : {RechargeCase{200, true}, RechargeCase{100, false}, RechargeCase{180, true}}) {
        SCOPED_TRACE(c.firstRunSecondsAgo);
        game::Singletons::reset();
        engine().store().setString("tickStartTime", std::to_string(kNow - c.firstRunSecondsAgo - kFiftyDays));
        engine().store().setInt("tipRemain", 0);
        startLevel("level4");
        gd().clock = [] { return kNow; };
        ASSERT_EQ(gd().tipRemain, 0);
        frames(21);
        EXPECT_EQ(gd().tipRemain, c.recharged ? 1 : 0);
        EXPECT_EQ(stored("tipRemain"), c.recharged ? 1 : 0);
    }
}

TEST_F(Panels, ARechargeWaitsForItsFrame) {
    engine().store().setString("tickStartTime", std::to_string(kNow - 1000 - kFiftyDays));
    engine().store().setInt("tipRemain", 0);
    startLevel("level4");
    gd().clock = [] { return kNow; };
    auto* noTip = at("GameUI/PanelNoTip")->getComponent<game::PanelNoTip>();
    noTip->n = 0;
    // 1000 s are far past the 180 needed, yet twenty frames bring nothing: the hint comes with the
    // twenty-first. This is why the recharge cases above run 21 frames.
    frames(20);
    EXPECT_EQ(gd().tipRemain, 0);
    frames(1);
    EXPECT_EQ(gd().tipRemain, 1);
    noTip->showMe(true);
    EXPECT_TRUE(gd().isLock());
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
}

// "soon" cannot be read as a time. The level must run on, log the problem and grant no hint, even
// after 30 frames, more than the 21 a recharge needs.
TEST_F(Panels, ABrokenHintClockIsLoggedAndLeftAlone) {
    engine().store().setString("tickStartTime", "soon");
    engine().store().setInt("tipRemain", 0);
    startLevel("level4");
    frames(30);
    EXPECT_EQ(gd().tipRemain, 0);
    EXPECT_TRUE(log.contains("is not a number"));
}

TEST_F(Panels, PanelsWithoutTheirPartsStillOpenAndClose) {
    startLevel("level4", R"({"objects": [
        {"name": "GameUI", "components": [{"type": "MainScript"}], "children": [
          {"name": "PanelAskTip", "active": false, "components": [{"type": "PanelAskTip"}]}]}]})");
    askTip();
    EXPECT_TRUE(gd().isLock());
    EXPECT_TRUE(log.contains("no slide-in part"));
    at("GameUI/PanelAskTip")->getComponent<game::PanelAskTip>()->OnClick(nullptr);
    // The purchase goes through although PanelDisplayTip is missing: the coins drop from 20 to 0,
    // the gap is logged, and with no slide to wait for the lock lifts at once. The null press
    // before it does nothing.
    at("GameUI/PanelAskTip")->getComponent<game::PanelAskTip>()->OnClick(make("btnYes"));
    EXPECT_EQ(gd().coin, 0);
    EXPECT_TRUE(log.contains("no panel with a 'PanelDisplayTip'"));
    EXPECT_FALSE(gd().isLock());
}

}  // namespace
