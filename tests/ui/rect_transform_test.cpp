// Rect transform layout: anchors, pivots and offsets as a table; frames
// through scaled parents and the canvas; the transform mirroring the layout.
#include "ui_fixture.h"

#include "engine/core/game_object.h"

namespace uitest {
namespace {

using eng::ui::RectTransform;
using eng::ui::UiRect;

// Checks how a rectangle is worked out from its parent's, first as pure arithmetic on plain
// rectangles, then on live objects, where the scales of parents and of the canvas come in too.
// Coordinates grow to the right and upwards from the bottom-left corner. The live tests set layout
// fields and read back the offsets, the screen rectangle or the transform, which takes a frame to
// follow.
struct LayoutCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;
};

TEST(RectLayout, AnchorsPivotsAndOffsets) {
    const UiRect parent{{0, 0}, {200, 100}};
    // Size is the anchor span times the parent's size, plus sizeDelta; the pivot point lies at the
    // pivot's fraction between the anchors, moved by anchoredPosition. For the strip of fixed
    // height the size is (200, 30) and the pivot point (100, 100 - 10), so it runs from (0, 60) to
    // (200, 90).
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {{80, 40}, {120, 60}}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {40, 20}, {{90, 35}, {130, 55}}},
        {"pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 20}, {{100, 50}, {140, 70}}},
        {"pivot top-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {40, 20}, {{60, 30}, {100, 50}}},
        {"anchored top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 10}, {{165, 85}, {195, 95}}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {200, 100}}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {{10, 5}, {190, 95}}},
        {"stretched across, fixed height", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {{0, 60}, {200, 90}}},
        {"pivot moves a stretched rect", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-20, -20}, {{5, 5}, {185, 85}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const UiRect r =
            RectTransform::layout(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        EXPECT_EQ(r.min, c.expected.min);
        EXPECT_EQ(r.max, c.expected.max);
    }
}

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, OffsetsSetOneCornerAndKeepTheOther) {
    auto* rt = make("e")->addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.25f, 0.5f};
    rt->setOffsetMin({10, 20});
    // Both offsets are held in the same anchoredPosition and sizeDelta, so the second call must
    // not undo the first. They end as (0, -10) and (-40, -60): across, 10 + 0.25 * -40 = 0.
    rt->setOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-30, -40));
    const UiRect r = rt->layoutIn({{0, 0}, {200, 100}});
    EXPECT_EQ(r.min, glm::vec2(10, 20));
    EXPECT_EQ(r.max, glm::vec2(170, 60));
}

TEST_F(RectTransformTest, CanvasScalesFromTheReferenceToTheScreen) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // Against the 1280 x 720 reference, match 0 takes the width ratio and match 1 the height
    // ratio. Between them the ratios are not simply averaged: 2560 x 360 has ratios 2 and 0.5 and
    // gives 1, not 1.25.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f}, {{640, 720}, 0.0f, 0.5f},
        {{640, 720}, 1.0f, 1.0f},  {{2560, 360}, 0.5f, 1.0f},  {{1920, 1080}, 0.3f, 1.5f},
    };
    eng::ui::Canvas c;
    for (const Case& k : cases) {
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.scaleFactor(k.screen), k.scale, 1e-4f) << k.screen.x << "x" << k.screen.y << " match " << k.match;
    }
    // The default canvas over this 256 x 256 screen: everything in canvas units maps to pixels.
    eng::GameObject* root = make("root");
    root->addComponent<eng::ui::Canvas>();
    eng::GameObject* e = make("e", root);
    auto* rt = e->addComponent<RectTransform>();
    rt->anchorMin = {1, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->sizeDelta = {100, 100};
    // Asked from the canvas, so the check does not depend on its default match.
    const float s = root->getComponent<eng::ui::Canvas>()->scaleFactor({kSize, kSize});
    const auto screen = rt->screenRect();
    ASSERT_TRUE(screen);
    EXPECT_NEAR(screen->max.x, kSize, 1e-3f);
    EXPECT_NEAR(screen->min.y, kSize - 100 * s, 1e-3f);
}

TEST_F(RectTransformTest, ScaledParentsScaleChildrenAboutTheirPivots) {
    eng::GameObject* root = canvas();
    eng::GameObject* panel = element("panel", root, {50, 50}, {100, 100});
    panel->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // Set after the pivot, because the pivot decides which point of the panel anchoredPosition
    // places.
    panel->getComponent<RectTransform>()->anchoredPosition = {100, 100};  // centre at (100, 100)
    panel->transform().setLocalScale({2, 0.5f, 1});
    // Plain objects between pass their parent's rectangle on.
    eng::GameObject* group = make("group", panel);
    eng::GameObject* child = element("child", group, {0, 0}, {10, 10});
    const auto r = child->getComponent<RectTransform>()->screenRect();
    ASSERT_TRUE(r);
    // The panel spans 50..150; scaled about its centre it covers 0..200 by 75..125.
    EXPECT_NEAR(r->min.x, 0, 1e-3f);
    // The child's 10 x 10 becomes 20 x 5, still in the panel's bottom-left corner.
    EXPECT_NEAR(r->max.x, 20, 1e-3f);
    EXPECT_NEAR(r->min.y, 75, 1e-3f);
    EXPECT_NEAR(r->max.y, 80, 1e-3f);
    const glm::vec2 centre = engine().screenPointOf(*child);
    EXPECT_NEAR(centre.x, 10, 1e-3f);
    EXPECT_NEAR(centre.y, 77.5f, 1e-3f);
    // Outside a canvas there is no rectangle.
    EXPECT_FALSE(make("loose")->addComponent<RectTransform>()->screenRect());
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionMoveTogether) {
    eng::GameObject* root = canvas();
    eng::GameObject* e = make("e", root);
    auto* rt = e->addComponent<RectTransform>();
    rt->anchoredPosition = {10, 20};
    // The two are brought together during a frame, so one has to run before the other side is
    // read; only one side is changed before each frame.
    frames(1);
    // Centred anchors: the local position is the anchored position.
    EXPECT_EQ(e->transform().localPosition(), glm::vec3(10, 20, 0));
    // Moving the transform (as a tween of the local position does) moves the layout.
    e->transform().setLocalPosition({10, 600, 0});
    frames(1);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(10, 600));
    rt->anchoredPosition = {-5, 0};
    frames(1);
    EXPECT_EQ(e->transform().localPosition(), glm::vec3(-5, 0, 0));
}

}  // namespace
}  // namespace uitest
