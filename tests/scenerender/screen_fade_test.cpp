// The screen fade draws its material's colour over the camera's picture and
// under the interface, and nothing while its alpha is 0.
#include "engine/ui/ui_system.h"
#include "game/flow/screen_fade_control.h"
#include "tests/scenerender/scene_render_fixture.h"

namespace {

class ScreenFade : public scenerender::SceneRenderFixture {};

TEST_F(ScreenFade, TheOverlayCoversTheWorldAndStaysUnderTheInterface) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    eng::ui::installUi(engine());
    loadScene(R"({"objects": [
      {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 2.56,
        "backgroundColor": "#FFFFFF"}]},
      {"name": "fade", "components": [{"type": "ScreenFadeControl", "fadeMaterial": "Materials/screenFade"}]},
      {"name": "ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "box", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
          "pivot": [0, 1], "anchoredPosition": [0, 0], "sizeDelta": [300, 300]},
          {"type": "Image", "sprite": "disc_red", "color": "#FFFFFF"}]}]}
    ]})");
    frames(1);
    auto* fade = engine().findIncludingInactive("fade")->getComponent<game::ScreenFadeControl>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->alpha(), 0);
    const eng::Image clear = shot();
    EXPECT_TRUE(eng::test::near(clear.at(200, 200), {255, 255, 255, 255}));
    fade->setAlpha(1);
    const eng::Image dark = shot();
    EXPECT_TRUE(eng::test::near(dark.at(200, 200), {46, 36, 64, 255}));
    // The interface's disc in the top-left corner is drawn over the overlay.
    EXPECT_FALSE(eng::test::near(dark.at(30, 30), {46, 36, 64, 255}));
}

}  // namespace
