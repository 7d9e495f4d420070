// The start scene: its bar fills and stops at full, and it hands over to the
// main menu, whose sound pool is the one the start scene made.
#include "engine/ui/image.h"
#include "game/flow/loadingbar.h"
#include "game/flow/start_splash.h"
#include "game/state/game_manager.h"
#include "tests/menus/menu_fixture.h"

namespace menus {
namespace {

// The first test runs the real Start scene through to the main menu, and the other two load tiny
// scenes of their own to try the bar and the splash apart. Progress is read from the fill of the
// bar's image.
class StartScene : public MenuFixture {
protected:
    float fill() { return object("BarFill")->getComponent<eng::ui::Image>()->fillAmount; }
};

TEST_F(StartScene, TheBarFillsThenTheMainMenuOpensWithTheSamePool) {
    open("Start");
    eng::GameObject* pool = engine().find("music");
    ASSERT_NE(pool, nullptr);
    // Read from the scene, so the waits follow whatever delay is set there.
    const float delay = object("Splash")->getComponent<game::StartSplash>()->delay;
    ASSERT_GT(delay, 0.5f);
    EXPECT_LT(fill(), 0.1f) << "the bar starts empty";
    seconds(delay * 0.5f);
    EXPECT_GT(fill(), 0.2f);
    EXPECT_LT(fill(), 1.0f);
    EXPECT_EQ(scene(), "Start");
    seconds(delay * 0.5f + 0.1f);
    EXPECT_EQ(scene(), "MainMenu");
    frames(2);
    // Compares the object itself, not just its name, since the menu scene brings a pool called
    // music as well.
    EXPECT_EQ(engine().find("music"), pool) << "the start scene's pool lives on; the menu's own leaves";
    EXPECT_EQ(game::GameManager::getInstance().music.get(), pool);
}

// There is no splash in this scene, so nothing leads away while the fast bar runs up against its
// end.
TEST_F(StartScene, TheBarStopsExactlyAtFull) {
    loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                       {"type": "loadingbar", "speed": 7}]}]}]})");
    frames(1);
    auto* image = engine().find("Bar")->getComponent<eng::ui::Image>();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
}

TEST_F(StartScene, WithoutADelayTheMenuOpensOnTheFirstFrame) {
    // The splash is given no delay, so a single frame must be enough.
    loadScene(R"({"objects": [{"name": "Splash", "components": [{"type": "StartSplash"}]}]})", "Start");
    frames(1);
    EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
}  // namespace menus
