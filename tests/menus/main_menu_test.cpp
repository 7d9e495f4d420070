// The main menu in its real scene: the toggles as stored and their sounds,
// the start button's quality question, the stored quality and the level
// menu's log line, one fade at a time, the shop panel and the addresses.
#include "engine/audio/audio_source.h"
#include "engine/store/settings_store.h"
#include "engine/ui/toggle.h"
#include "game/flow/panel_main.h"
#include "game/flow/parental_gate.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "tests/menus/menu_fixture.h"

namespace menus {
namespace {

// The tests tap the real MainMenu scene and compare what the toggles show, what GameData holds,
// what the store keeps and what the audio backend played. The flags run against their names:
// isSoundOn and isSfxOn are 1 when music or effects are muted, and the toggles are on in that same
// state. Buttons that leave the menu start a fade first, so the new scene is checked only after
// kPanelFade has passed. Singletons can be reset within a test to act as a new launch, while the
// store lives on.
constexpr float kPanelFade = game::PanelMain::kFadeSeconds;

class MainMenu : public MenuFixture {
protected:
    eng::ui::Toggle* toggle(const std::string& name) { return object(name)->getComponent<eng::ui::Toggle>(); }
    game::PanelMain* menu() { return object("Canvas")->getComponent<game::PanelMain>(); }
    game::GameData& gd() { return game::GameData::getInstance(); }
    game::GameManager& gm() { return game::GameManager::getInstance(); }
    // There may be no music source at all, which counts as not playing.
    bool musicPlaying() { return gm().bgMusic && gm().bgMusic->isPlaying(); }
};

// The quality buttons switch the renderer, so these tests draw.
class MainMenuDrawn : public MainMenu {
protected:
    // The fixture's SetUp asks this before it installs rendering. Where it is false, render stays
    // null, so a test that uses render->device() belongs in this class.
    bool withRenderer() const override { return true; }
};

TEST_F(MainMenu, FreshStoreShowsBothTogglesOffAndPlaysTheMenuMusic) {
    openAndSettle("MainMenu", kPanelFade);
    EXPECT_FALSE(toggle("ToggleMusic")->isOn);
    EXPECT_FALSE(toggle("ToggleSfx")->isOn);
    EXPECT_EQ(playsOf("pop"), 0) << "showing the stored state must not click";
    EXPECT_EQ(gm().musicName, "bgmusic");
    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(object("mask")->activeSelf()) << "the fade in hides the mask at its end";
}

TEST_F(MainMenu, StoredMutesShowOnTheTogglesAndKeepTheMenuSilent) {
    // The value 1 means muted. Both are stored before the scene opens, so the menu must read them
    // before it starts any music.
    engine().store().setInt("sound", 1);
    engine().store().setInt("sfx", 1);
    openAndSettle("MainMenu", kPanelFade);
    EXPECT_TRUE(toggle("ToggleMusic")->isOn);
    EXPECT_TRUE(toggle("ToggleSfx")->isOn);
    EXPECT_EQ(playsOf("bgmusic"), 0);
    EXPECT_TRUE(object("Canvas/ToggleMusic/On")->activeSelf()) << "the crossed-out icon shows";
}

TEST_F(MainMenu, MusicToggleStopsAndRestartsTheMusicAndStoresIt) {
    openAndSettle("MainMenu", kPanelFade);
    tap("ToggleMusic");
    EXPECT_EQ(gd().isSoundOn, 1);
    // The default of -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(engine().store().getInt("sound", -1), 1);
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(gm().musicName, "");
    EXPECT_EQ(playsOf("pop"), 1);
    // The music already played once when the menu opened, so only the increase shows the restart.
    const int before = playsOf("bgmusic");
    tap("ToggleMusic");
    EXPECT_EQ(gd().isSoundOn, 0);
    EXPECT_EQ(engine().store().getInt("sound", -1), 0);
    EXPECT_EQ(playsOf("bgmusic"), before + 1);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(MainMenu, EffectsToggleClicksOnlyWhileEffectsPlay) {
    openAndSettle("MainMenu", kPanelFade);
    gm().playSfx("walk");
    // An effect must really be running, or its silence after the tap would prove nothing.
    ASSERT_TRUE(gm().isPlayingSfx("walk"));
    tap("ToggleSfx");  // effects off: the click still sounds, then every effect stops
    EXPECT_EQ(playsOf("pop"), 1);
    EXPECT_EQ(gd().isSfxOn, 1);
    EXPECT_FALSE(gm().isPlayingSfx("walk"));
    EXPECT_TRUE(gm().currentSFX.empty());
    EXPECT_EQ(engine().store().getInt("sfx", -1), 1);
    tap("ToggleSfx");  // effects on again: silent, the old setting still held
    EXPECT_EQ(playsOf("pop"), 1);
    EXPECT_EQ(gd().isSfxOn, 0);
    EXPECT_EQ(engine().store().getInt("sfx", -1), 0);
}

TEST_F(MainMenu, StartAsksForTheQualityFirst) {
    openAndSettle("MainMenu", kPanelFade);
    // object() finds inactive objects too, so the quality buttons can be checked while they are
    // still hidden.
    ASSERT_FALSE(object("btnLow")->activeSelf());
    tap("btnStart");
    EXPECT_FALSE(object("btnStart")->activeSelf());
    EXPECT_TRUE(object("btnLow")->activeSelf());
    EXPECT_TRUE(object("btnHigh")->activeSelf());
    EXPECT_EQ(playsOf("pop"), 1);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MainMenuDrawn, QualityButtonsStoreTheChoiceSwitchTheRendererAndOpenTheLevelMenu) {
    struct Case {
        const char* button;
        int lowQuality;
    };
    for (const Case c : {Case{"btnLow", 1}, Case{"btnHigh", 0}}) {
        SCOPED_TRACE(c.button);
        // The second case starts as a new launch too, without the GameData left by the first.
        game::Singletons::reset();
        // Store and renderer start at the opposite of the choice: for btnLow the store holds 0 and
        // the device is on high. Only the tap can then bring about the values checked below.
        engine().store().setInt("low_quality", 1 - c.lowQuality);
        render->device().setHighQuality(c.lowQuality == 1);
        openAndSettle("MainMenu", kPanelFade);
        log.clear();
        const int pops = playsOf("pop");
        tap("btnStart");
        tap(c.button);
        EXPECT_EQ(engine().store().getInt("low_quality", -1), c.lowQuality);
        EXPECT_EQ(gd().low_quality, c.lowQuality);
        EXPECT_EQ(render->device().highQuality(), c.lowQuality == 0);
        // One click for the start button and one for the quality button.
        EXPECT_EQ(playsOf("pop"), pops + 2);
        seconds(kPanelFade + 0.1f);
        EXPECT_EQ(scene(), "LevelMenu");
        EXPECT_TRUE(log.contains("low quality is " + std::to_string(c.lowQuality)));
    }
}

TEST_F(MainMenuDrawn, LowQualityIsStillChosenAfterARestart) {
    openAndSettle("MainMenu", kPanelFade);
    tap("btnStart");
    tap("btnLow");
    seconds(kPanelFade + 0.1f);
    // Memory is wiped and the device set to high, so the store is the only place left that knows
    // of the low choice.
    game::Singletons::reset();  // the next launch, with the same store
    render->device().setHighQuality(true);
    // The first visit to the level menu logged the same line, which would otherwise satisfy the
    // check below.
    log.clear();
    open("LevelMenu");
    EXPECT_EQ(gd().low_quality, 1);
    EXPECT_TRUE(log.contains("low quality is 1"));
    EXPECT_FALSE(render->device().highQuality()) << "the stored choice applies again";
}

TEST_F(MainMenu, ASecondButtonDuringTheFadeStartsNoOtherFade) {
    openAndSettle("MainMenu", kPanelFade);
    tap("btnStart");
    tap("btnHigh");
    ASSERT_TRUE(object("mask")->activeSelf());
    // The mask now covers the buttons; a press that still gets through is ignored.
    menu()->OnClick(object("btnTutorial"));
    // Only the fade is refused, not the setting: btnHigh stored 0, and this press still changes it
    // to 1. The menu goes on to LevelMenu and not to the tutorial asked for in between.
    menu()->OnClick(object("btnLow"));
    EXPECT_EQ(engine().store().getInt("low_quality", -1), 1) << "the setting is written before the fade";
    seconds(kPanelFade + 0.1f);
    EXPECT_EQ(scene(), "LevelMenu");
}

TEST_F(MainMenu, ShopPanelClosesAndOpensTheCakeActivity) {
    openAndSettle("MainMenu", kPanelFade);
    ASSERT_FALSE(object("PanelShop")->activeSelf());
    tap("btnShop");
    EXPECT_TRUE(object("PanelShop")->activeSelf());
    tap("btnShopClose");
    EXPECT_FALSE(object("PanelShop")->activeSelf());
    EXPECT_EQ(scene(), "MainMenu");
    tap("btnShop");
    tap("Canvas/PanelShop/panel/btnCake");
    // The extra second covers the change of scene after the fade.
    seconds(kPanelFade + 1);
    EXPECT_EQ(scene(), "cake");
}

TEST_F(MainMenu, LeaderboardMoreGamesAndReviewOnlyLogWhenHeadless) {
    openAndSettle("MainMenu", kPanelFade);
    tap("btnGC");
    // The two ways out of the game open only after an adult's hold.
    for (const char* gated : {"btnMore", "btnReview"}) hold(gated, game::ParentalGate::kHoldSeconds + 0.1f);
    // The leaderboard button has no gate, so a plain tap is enough for it.
    EXPECT_TRUE(log.contains("showLeaderboard"));
    EXPECT_TRUE(log.contains("open url: https://example.org/juegos/aventura-en-los-andes/mas-juegos (headless"));
    EXPECT_TRUE(log.contains("open url: https://example.org/juegos/opinar?app=aventura-en-los-andes (headless"));
    // One click each for the leaderboard, more games and review.
    EXPECT_EQ(playsOf("pop"), 3);
}

TEST_F(MainMenu, AnUnknownButtonIsSilent) {
    openAndSettle("MainMenu", kPanelFade);
    // The logo has no action in the menu, and a null button must be taken just as quietly.
    menu()->OnClick(object("Logo"));
    menu()->OnClick(nullptr);
    EXPECT_EQ(playsOf("pop"), 0);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MainMenu, TutorialButtonFadesToTheTutorial) {
    openAndSettle("MainMenu", kPanelFade);
    tap("btnTutorial");
    EXPECT_TRUE(object("mask")->activeSelf());
    seconds(kPanelFade + 0.1f);
    // Whether or not the tutorial scene is there yet, the menu asked for it.
    EXPECT_TRUE(scene() == "tutorial" || log.contains("scene 'tutorial' not found"));
}

}  // namespace
}  // namespace menus
