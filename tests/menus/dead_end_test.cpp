// A press on a scene that cannot be opened leaves the menu usable: the black
// lifts and the buttons answer again. The menus run over a copy of the built
// assets (links, and copies of the scene files) with one scene taken out and
// one broken.
#include "engine/services/scene_transition.h"
#include "game/flow/level_menu.h"
#include "game/flow/mask_fade.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/asset_copy.h"

namespace menus {
namespace {

using test::AssetCopy;

template <const char* Missing, const char* Broken>
class DeadEndFixture : public MenuFixture {
protected:
    eng::EngineConfig config() override {
        eng::EngineConfig c = MenuFixture::config();
        c.assetDir = assets_.root().string();
        return c;
    }
    bool maskShown() { return object("mask")->activeSelf(); }
    // Long enough for any fade out, transition and lift.
    void settle() { seconds(3); }

    AssetCopy assets_{Missing, Broken};
};

constexpr char kLevel5[] = "level5";
constexpr char kLevel6[] = "level6";
constexpr char kLevelMenu[] = "LevelMenu";
constexpr char kTutorial[] = "tutorial";

using LevelMenuDeadEnd = DeadEndFixture<kLevel5, kLevel6>;
using MainMenuDeadEnd = DeadEndFixture<kLevelMenu, kTutorial>;

TEST_F(LevelMenuDeadEnd, AMissingOrBrokenLevelLeavesTheMenuWorking) {
    openAndSettle("LevelMenu", game::LevelMenu::kFadeSeconds);
    for (const char* level : {"level5", "level6"}) {
        SCOPED_TRACE(level);
        tap(level);
        seconds(game::LevelMenu::kFadeSeconds * 0.5f);
        EXPECT_TRUE(maskShown()) << "the press fades to black as usual";
        settle();
        EXPECT_EQ(scene(), "LevelMenu");
        EXPECT_FALSE(maskShown()) << "the black lifts again";
        EXPECT_TRUE(log.contains("'" + std::string(level) + "' did not open"));
    }
    // The cards, the arrows and the back button still answer.
    auto& menu = *object("Canvas")->getComponent<game::LevelMenu>();
    tap("btnRight");
    seconds(game::LevelMenu::kPageSeconds + 0.1f);
    EXPECT_EQ(menu.page(), 1);
    tap("btnBack");
    settle();
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MainMenuDeadEnd, TheButtonsAnswerAfterAScenesRefusal) {
    openAndSettle("MainMenu", 0.5f);
    tap("btnTutorial");  // "Aprender": the tutorial is broken
    settle();
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(maskShown());
    tap("btnStart");
    seconds(0.2f);
    tap("btnHigh");  // the level menu is missing
    settle();
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(maskShown());
    EXPECT_TRUE(log.contains("'LevelMenu' did not open"));
    // The quality question is still up and can be answered again; the
    // activities panel opens as before.
    EXPECT_TRUE(object("btnLow")->activeInHierarchy());
    tap("btnShop");
    frames(2);
    EXPECT_TRUE(object("PanelShop")->activeSelf());
}

}  // namespace
}  // namespace menus
