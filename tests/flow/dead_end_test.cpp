// The win panel's "Siguiente" never leads into the dark: a next level that
// is not there sends the child to the level menu, and one that does not open
// lifts the black again and then offers the menu. The level runs over a copy
// of the built assets with level 6 taken out and level 7 broken.
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "tests/flow/flow_fixture.h"
#include "tests/support/asset_copy.h"

namespace {

class NextLevelDeadEnd : public flowtest::LevelFixture {
protected:
    eng::EngineConfig config() override {
        eng::EngineConfig c = LevelFixture::config();
        c.assetDir = assets_.root().string();
        return c;
    }
    void win() {
        main().gameWin(false);
        seconds(2.2f);  // the panel is in
    }
    bool maskShown() { return at("GameUI/mask")->activeSelf(); }

    test::AssetCopy assets_{"level6", "level7"};
};

TEST_F(NextLevelDeadEnd, AMissingNextLevelOffersTheMenu) {
    startLevel("level5");
    win();
    press("GameUI/PanelWin/panel/btnNext");
    seconds(0.6f);
    EXPECT_EQ(transition().target(), "LevelMenu");
}

TEST_F(NextLevelDeadEnd, ANextLevelThatDoesNotOpenLiftsTheBlackThenOffersTheMenu) {
    startLevel("level6");
    win();
    press("GameUI/PanelWin/panel/btnNext");
    seconds(0.6f);
    EXPECT_EQ(transition().target(), "level7");
    seconds(2);
    EXPECT_EQ(engine().scenes().activeSceneName(), "level6");
    EXPECT_FALSE(maskShown()) << "the win panel shows again";
    EXPECT_TRUE(log.contains("'level7' did not open"));
    press("GameUI/PanelWin/panel/btnNext");
    seconds(0.6f);
    EXPECT_EQ(transition().target(), "LevelMenu");
}

}  // namespace
