// The level menu in its scene: a button for every level in its own group,
// stars after a win, page changes at the ends and while they run, the dots,
// the drag limits, a press during a drag, and one fade at a time.
#include "game/flow/level_menu.h"
#include "engine/services/scene_transition.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/game_data.h"
#include "tests/menus/menu_fixture.h"

namespace menus {
namespace {

// The tests open the real LevelMenu scene, act on it with taps, drags or direct calls, then read
// the page, positions, images, log and transition target. Waits such as kPage + 0.05f outlast a
// slide or fade by a small margin, so that the end state is read and not a frame on the way. Two
// offsets matter: a page change leaves mainContainer at minus 1280 times the page, while a drag
// shifts the groups inside it, and settling brings them back to zero.
constexpr float kMenuFade = game::LevelMenu::kFadeSeconds;
constexpr float kPage = game::LevelMenu::kPageSeconds;
constexpr float kWidth = 1280;  // the reference canvas is as wide as the test screen

class LevelMenuScene : public MenuFixture {
protected:
    // Looked up anew at each call, so it still finds the live menu after a test has opened the
    // scene again in a loop.
    game::LevelMenu& menu() { return *object("Canvas")->getComponent<game::LevelMenu>(); }
    eng::GameObject* container() { return object("mainContainer"); }
    float containerX() { return container()->transform().localPosition().x; }
    float anchoredX(eng::GameObject* o) { return o->getComponent<eng::ui::RectTransform>()->anchoredPosition.x; }
    // The path is relative to the button. A missing child fails the test and counts as off instead
    // of being dereferenced; a child that exists must carry an Image.
    bool imageOn(eng::GameObject* button, const std::string& path) {
        eng::GameObject* o = button->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->getComponent<eng::ui::Image>()->enabled();
    }
    // Counts the lit stars without telling which ones they are: 3 means all are lit, 0 that none
    // is.
    int starsShown(eng::GameObject* button) {
        int n = 0;
        for (int s = 1; s <= 3; ++s) n += imageOn(button, "info/star" + std::to_string(s)) ? 1 : 0;
        return n;
    }
    const std::string& transitionTarget() { return eng::SceneTransition::of(engine()).target(); }
    // A finger that drags and stays down; release() lifts it.
    void hold(glm::vec2 from, glm::vec2 to, float secs) {
        // At least one step, so that even a very short drag makes a move. The last step has i ==
        // steps and lands exactly on the end point. This hold hides the fixture's hold on a named
        // object inside this class.
        const int steps = std::max(1, int(secs / test::kFrame));
        engine().input().touchDown(0, from);
        // The press gets a frame of its own before the first move.
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine().input().touchMove(0, from + (to - from) * (float(i) / float(steps)));
            frames(1);
        }
    }
    void release(glm::vec2 at) {
        engine().input().touchUp(0, at);
        frames(1);
    }
};

TEST_F(LevelMenuScene, EveryLevelHasAnOpenButtonInItsOwnGroup) {
    openAndSettle("LevelMenu", kMenuFade);
    const auto& groups = menu().groupContainers();
    ASSERT_EQ(groups.size(), 7u);
    EXPECT_EQ(menu().pages(), 7);
    // One dot more than there are groups: pages 0 to 6 hold levels and page 7 the activities, so
    // pages() is also the index of the last page.
    EXPECT_EQ(menu().pageDots().size(), 8u);
    for (int n = 1; n <= game::GameData::totalLevel; ++n) {
        SCOPED_TRACE(n);
        eng::GameObject* button = engine().find("level" + std::to_string(n));
        ASSERT_NE(button, nullptr) << "every level can be chosen";
        // Three levels share a group, by whole-number division: level 3 gives 2 / 3 = 0, the first
        // group, and level 4 gives 3 / 3 = 1, the second.
        EXPECT_EQ(button->parent(), groups[std::size_t((n - 1) / 3)].get());
        EXPECT_EQ(button->getComponentInChildren<eng::ui::Text>(true)->text, std::to_string(n));
        EXPECT_EQ(button->find("thumb/picture")->getComponent<eng::ui::Image>()->sprite,
                  "game_thumb" + std::to_string(n));
        EXPECT_EQ(starsShown(button), 0) << "a fresh store has no stars";
        EXPECT_FALSE(imageOn(button, "info/lock")) << "progress loading opens every level";
        EXPECT_EQ(button->getComponent<eng::ui::Button>()->onClick, "clickLevel");
    }
    // Groups lie a page apart; the page after the last group shows the activities.
    for (std::size_t k = 0; k < groups.size(); ++k) EXPECT_FLOAT_EQ(anchoredX(groups[k].get()), kWidth * float(k));
    eng::GameObject* extras = object("extras");
    EXPECT_EQ(extras->parent(), container());
    EXPECT_TRUE(extras->activeSelf());
    EXPECT_FLOAT_EQ(anchoredX(extras), kWidth * 7);
}

TEST_F(LevelMenuScene, AWonLevelShowsThreeStarsNextTime) {
    // What the win sequence of level 2 leaves in the store.
    engine().store().setInt("levelStar_2", 3);
    openAndSettle("LevelMenu", kMenuFade);
    EXPECT_EQ(starsShown(engine().find("level2")), 3);
    EXPECT_EQ(starsShown(engine().find("level1")), 0);
    EXPECT_EQ(starsShown(engine().find("level3")), 0);
}

TEST_F(LevelMenuScene, ArrowsStopAtTheEndsAndWaitForTheRunningPageChange) {
    openAndSettle("LevelMenu", kMenuFade);
    // The backend's list of plays keeps growing, so sounds are compared with this starting count.
    const int pushes = playsOf("push");
    menu().GoLeft();
    EXPECT_EQ(menu().page(), 0);
    EXPECT_EQ(playsOf("push"), pushes) << "nothing to go back to: no sound";

    tap("btnRight");
    EXPECT_EQ(menu().page(), 1);
    EXPECT_FALSE(menu().canMove());
    menu().GoRight();  // while the pages still slide
    EXPECT_EQ(menu().page(), 1);
    seconds(kPage + 0.05f);
    EXPECT_TRUE(menu().canMove());
    EXPECT_NEAR(containerX(), -kWidth, 0.01f);
    // One sound for two presses: the one refused during the slide was silent too.
    EXPECT_EQ(playsOf("push"), pushes + 1);
    auto dotAlpha = [&](int i) { return menu().pageDots()[std::size_t(i)]->getComponent<eng::ui::Image>()->color.a; };
    EXPECT_FLOAT_EQ(dotAlpha(1), 1);
    EXPECT_FLOAT_EQ(dotAlpha(0), game::LevelMenu::kDotAlphaOff);

    // From page 1 six presses reach page 7, and the other four must change nothing. Without the
    // wait in between, presses would be refused because of the running slide and not because of
    // the end.
    for (int i = 0; i < 10; ++i) {
        menu().GoRight();
        seconds(kPage + 0.05f);
    }
    EXPECT_EQ(menu().page(), 7) << "the last page, the activities, and no further";
    EXPECT_NEAR(containerX(), -kWidth * 7, 0.01f);
}

TEST_F(LevelMenuScene, ADotJumpsToItsPageEvenWhileAnotherChangeRuns) {
    openAndSettle("LevelMenu", kMenuFade);
    menu().GoRight();
    // The slide must still be running here, or the tap below would prove nothing about
    // interrupting it.
    ASSERT_FALSE(menu().canMove());
    tap("Canvas/dots/dot_5/hit");
    EXPECT_EQ(menu().page(), 5);
    seconds(kPage + 0.05f);
    EXPECT_NEAR(containerX(), -kWidth * 5, 0.01f);
    EXPECT_TRUE(menu().canMove());
}

TEST_F(LevelMenuScene, DraggingStopsAtTheLimitsAndKeepsThePagesApart) {
    openAndSettle("LevelMenu", kMenuFade);
    // The finger travels 900 pixels to the right, and the first group must stop exactly at the
    // limit.
    hold({300, 200}, {1200, 200}, 0.5f);
    EXPECT_FLOAT_EQ(menu().firstGroupLeft(), game::LevelMenu::kDragMaxLeft) << "nothing before the first page";
    release({1200, 200});
    seconds(kPage + 0.05f);  // the pages settle back first
    hold({1200, 200}, {100, 200}, 0.3f);
    // One more move brings the whole drag to 1190 pixels to the left, with the group held at the
    // other limit.
    engine().input().touchMove(0, {10, 200});
    frames(1);
    EXPECT_FLOAT_EQ(menu().firstGroupLeft(), game::LevelMenu::kDragMinLeft);
    const auto& groups = menu().groupContainers();
    // The limit must hold back all groups together; if only the first one stopped, this gap would
    // no longer be 1280.
    EXPECT_FLOAT_EQ(anchoredX(groups[1].get()) - anchoredX(groups[0].get()), kWidth);
    release({10, 200});
    EXPECT_FALSE(menu().isMoving()) << "the drag is over once the finger lifts";
    EXPECT_TRUE(log.contains("first group left:"));
}

struct SnapCase {
    int fromPage;
    // Negative moves the pages left, towards the next one. Half a page is 640 pixels, so 660 just
    // passes it and 200 falls well short.
    float dx;  // screen pixels the finger moves
    int page;  // where the pages settle
};

TEST_F(LevelMenuScene, ADragSettlesOnTheNearestPage) {
    const SnapCase cases[] = {
        {0, -200, 0},                // less than half a page: back where it was
        {0, -660, 1},                // more than half: the next page
        {0, 400, 0},                 // before the first page there is nothing
        {1, 660, 0},                 // back by a drag too
        {1, -200, 1}, {7, -660, 7},  // nothing after the last
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.fromPage << " dx " << c.dx);
        // A fresh scene for each case puts the menu back on page 0, which is why only the other
        // starting pages need a dot tap.
        openAndSettle("LevelMenu", kMenuFade);
        if (c.fromPage > 0) tap("Canvas/dots/dot_" + std::to_string(c.fromPage) + "/hit");
        seconds(kPage + 0.05f);
        // Centres the drag on the 1280-wide screen so both ends stay on it: dx -660 runs from x
        // 970 to 310.
        const glm::vec2 from{640 - c.dx / 2, 200};
        hold(from, from + glm::vec2(c.dx, 0), 0.4f);
        release(from + glm::vec2(c.dx, 0));
        seconds(kPage + 0.05f);
        EXPECT_EQ(menu().page(), c.page);
        EXPECT_NEAR(containerX(), -kWidth * float(c.page), 0.01f) << "no page stays halfway";
        EXPECT_FLOAT_EQ(menu().firstGroupLeft(), 0) << "the groups are back in their places";
        auto dotAlpha = [&](int i) {
            return menu().pageDots()[std::size_t(i)]->getComponent<eng::ui::Image>()->color.a;
        };
        EXPECT_FLOAT_EQ(dotAlpha(c.page), 1) << "its dot lights";
        EXPECT_TRUE(menu().canMove());
    }
}

TEST_F(LevelMenuScene, TheArrowsLookOffAtTheEnds) {
    openAndSettle("LevelMenu", kMenuFade);
    // Both signs must agree for an arrow to count as usable: it takes presses and is drawn at full
    // opacity.
    auto usable = [&](const char* arrow) {
        eng::GameObject* o = object(arrow);
        return o->getComponent<eng::ui::Button>()->interactable && o->getComponent<eng::ui::Image>()->color.a == 1.0f;
    };
    EXPECT_FALSE(usable("btnLeft"));
    EXPECT_TRUE(usable("btnRight"));
    menu().GoRight();
    EXPECT_TRUE(usable("btnLeft")) << "at once, not when the slide ends";
    tap("Canvas/dots/dot_7/hit");
    seconds(kPage + 0.05f);
    EXPECT_TRUE(usable("btnLeft"));
    EXPECT_FALSE(usable("btnRight"));
}

TEST_F(LevelMenuScene, APressThatDragsOpensNoLevel) {
    openAndSettle("LevelMenu", kMenuFade);
    // The finger goes 30 pixels aside and comes back, so it lifts on the very button it pressed.
    // Only the memory of the drag can stop the click, not the place of the release.
    const glm::vec2 on = screenPointOf("level2");
    auto& input = engine().input();
    input.touchDown(0, on);
    frames(1);
    input.touchMove(0, on + glm::vec2(30, 0));
    frames(1);
    input.touchMove(0, on);
    frames(1);
    input.touchUp(0, on);
    frames(1);
    EXPECT_TRUE(log.contains("isMoving: true"));
    EXPECT_FALSE(object("mask")->activeSelf());
    // Waits out a full fade, so that a transition started by mistake would have named its target
    // by now.
    seconds(kMenuFade + 0.1f);
    EXPECT_EQ(transitionTarget(), "");
}

TEST_F(LevelMenuScene, TwoQuickLevelPressesStartOneFade) {
    openAndSettle("LevelMenu", kMenuFade);
    tap("level2");
    EXPECT_TRUE(log.contains("isMoving: false"));
    // cLevel counts from 0, so level 2 is held as 1.
    EXPECT_EQ(game::GameData::getInstance().cLevel, 1);
    menu().clickLevel(engine().find("level3"));  // a press that gets past the mask
    seconds(kMenuFade + 0.05f);
    EXPECT_EQ(transitionTarget(), "level2");
}

TEST_F(LevelMenuScene, ContinueTutorialAndBackLeadWhereTheySay) {
    struct Case {
        void (game::LevelMenu::*op)();
        const char* scene;
    };
    for (const Case c :
         {Case{&game::LevelMenu::continueLevel, "level21"}, Case{&game::LevelMenu::LoadTutorial, "tutorial"}}) {
        SCOPED_TRACE(c.scene);
        openAndSettle("LevelMenu", kMenuFade);
        (menu().*c.op)();
        seconds(kMenuFade + 0.05f);
        EXPECT_EQ(transitionTarget(), c.scene);
        // Otherwise the next case would load its scene while this transition is still running.
        seconds(1);  // let the transition end
    }
    openAndSettle("LevelMenu", kMenuFade);
    tap("btnBack");
    // The cases above need only the target; here the scene itself must have changed, hence the
    // longer wait.
    seconds(kMenuFade + 1);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(LevelMenuScene, TheActivitiesPageOpensTheCake) {
    openAndSettle("LevelMenu", kMenuFade);
    // The cake button sits on page 7, a full 8960 pixels to the right, and must slide into view
    // before it can be tapped.
    tap("Canvas/dots/dot_7/hit");
    seconds(kPage + 0.05f);
    tap("Canvas/mainContainer/extras/btnCake");
    seconds(kMenuFade + 1);
    EXPECT_EQ(scene(), "cake");
}

}  // namespace
}  // namespace menus
