// The world props: the outline near the general, buttons dead under the
// food panel, objects switched off after start, decorations out of step
// and child sprites that stay upright and mirror with their carrier.
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/components/sprite_outline.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/world/avoid_parent_rotation.h"
#include "tests/world/button_fixture.h"

namespace {

using worldtest::ButtonFixture;

// The outline starts disabled, so the first true reading proves the component switched it on. The
// general moves along y only, and the third distance, 2.99, proves the outline comes back after
// 3.1 had turned it off.
TEST_F(ButtonFixture, ThePropsOutlineShowsOnlyWhileTheGeneralIsNear) {
    open("level1", R"(, {"name": "prop", "components": [{"type": "SpriteOutline", "enabled": false},
                                                      {"type": "OutlineIfNear"}]})");
    auto* outline = at("prop")->getComponent<eng::SpriteOutline>();
    for (auto [distance, shown] : {std::pair{2.9f, true}, std::pair{3.1f, false}, std::pair{2.99f, true}}) {
        at("zorv")->transform().setPosition({0, distance, 0});
        frames(1);
        EXPECT_EQ(outline->enabled(), shown) << distance;
    }
}

TEST_F(ButtonFixture, WorldButtonsAreDeadWhileTheFoodPanelIsOpen) {
    open("level1", R"(, {"name": "panel_food", "active": false},
      {"name": "mule", "components": [{"type": "CircleCollider2D"}, {"type": "ButtonEffect", "id": "mula"},
                                      {"type": "HideIfHUD"}]})");
    // The test's own panel takes the place of the HUD's here, so opening and closing it is what
    // the mule's button reacts to. The open case runs first, so the closed case also proves that
    // the button and its collider are switched on again, not just left alone.
    level()->hud_toppings = at("panel_food");
    auto* button = at("mule")->getComponent<game::ButtonEffect>();
    auto* circle = at("mule")->getComponent<eng::CircleCollider2D>();
    for (bool open : {true, false}) {
        at("panel_food")->setActive(open);
        frames(1);
        EXPECT_EQ(button->enabled(), !open);
        EXPECT_EQ(circle->enabled(), !open);
    }
}

TEST_F(ButtonFixture, ListedObjectsAreSwitchedOffATenthOfASecondAfterStart) {
    open("level1", R"(, {"name": "a"}, {"name": "b"}, {"name": "c"},
      {"name": "switch", "components": [{"type": "MobileDeactivate", "object_list": ["@a", "@b"]}]})",
         /*closeInstructions=*/false);
    // Object a is still on only because less than a tenth of a second has run, so no step that
    // takes game time may come before this check. Object c is not in object_list and shows that
    // the switch leaves others alone.
    EXPECT_TRUE(at("a")->activeSelf());
    seconds(0.15f);
    EXPECT_FALSE(at("a")->activeSelf());
    EXPECT_FALSE(at("b")->activeSelf());
    EXPECT_TRUE(at("c")->activeSelf());
}

TEST_F(ButtonFixture, CopiesOfADecorationPlayItsAnimationAtTheirOwnSpeeds) {
    std::string copies;
    for (int i = 0; i < 6; ++i)
        copies += R"(, {"name": "deco)" + std::to_string(i) + R"(", "components": [{"type": "SimpleSpineAnim"}],
          "children": [{"name": "spine", "components": [{"type": "SkeletonAnimation", "skeletonName": "horse",
                                                          "animationName": "idle", "loop": false}]}]})";
    open("level1", copies, /*closeInstructions=*/false);
    std::vector<float> speeds;
    for (int i = 0; i < 6; ++i) {
        auto* s = at("deco" + std::to_string(i))->getComponentInChildren<eng::SkeletonAnimation>();
        auto entry = s->current(0);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->animationName, "idle");
        // The scene asks for loop false, so a looping entry must come from SimpleSpineAnim.
        EXPECT_TRUE(entry->loop);
        EXPECT_GE(entry->timeScale, 0.8f);
        EXPECT_LE(entry->timeScale, 1.2f);
        speeds.push_back(entry->timeScale);
    }
    // Compares the extremes, so this fails only if all six speeds are the same; two copies that
    // happen to share a speed do no harm.
    EXPECT_NE(*std::min_element(speeds.begin(), speeds.end()), *std::max_element(speeds.begin(), speeds.end()));
}

TEST_F(ButtonFixture, AChildSpriteStaysUprightAndMirrorsWithItsCarrier) {
    open("level1", R"(, {"name": "carrier", "children": [{"name": "body", "children": [
        {"name": "face", "rotation": 10, "components": [{"type": "AvoidParentRotation"}]}]}]},
      {"name": "alone", "scale": [-1, 2, 1], "components": [{"type": "AvoidParentRotation"}]})",
         /*closeInstructions=*/false);
    eng::GameObject* face = at("face");
    // The face hangs from body, which hangs from carrier. With body turned by 30, a plain child
    // would stand at 30 + 10 = 40 before any mirroring, but the face must keep its own 10. The
    // mirror sits one level higher, on the grandparent, and has to reach the face's own x scale.
    at("body")->transform().setLocalEulerAngles({0, 0, 30});
    at("carrier")->transform().setLocalScale({-1, 1, 1});
    frames(1);
    EXPECT_NEAR(face->transform().eulerAngles().z, 10, 0.01f);
    EXPECT_FLOAT_EQ(face->transform().localScale().x, -1);
    at("carrier")->transform().setLocalScale({1, 1, 1});
    frames(1);
    EXPECT_FLOAT_EQ(face->transform().localScale().x, 1);
    // Without a grandparent: the rotation kept, x scale +1, the y scale left alone.
    eng::GameObject* alone = at("alone");
    EXPECT_FLOAT_EQ(alone->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(alone->transform().localScale().y, 2);
    EXPECT_EQ(alone->getComponent<game::AvoidParentRotation>()->parent_scale, glm::vec2(0));
}

}  // namespace
