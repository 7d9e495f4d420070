// The outline effect: a solid rim round a sprite's silhouette, behind it,
// and nothing once it is switched off.
#include "scene_render_fixture.h"

#include "engine/render/components/sprite_outline.h"

namespace scenerender {
namespace {

using Outline = SceneRenderFixture;

constexpr glm::u8vec4 kBackground{26, 26, 38, 255};
constexpr glm::u8vec4 kRed{220, 40, 40, 255};
constexpr glm::u8vec4 kGreen{0, 255, 0, 255};

TEST_F(Outline, ARimOfTheOutlineColourShowsRoundTheSpriteAndNotOverIt) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    // 0.02 units a pixel; the outline is 0.1 units (5 pixels) wide.
    loadScene(R"({"objects": [
      {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 2.56,
        "backgroundColor": "#1A1A26"}]},
      {"name": "prop", "components": [{"type": "SpriteRenderer", "sprite": "disc_red"},
                                      {"type": "SpriteOutline", "color": "#00FF00", "width": 0.1}]}
    ]})");
    auto* outline = engine().find("prop")->getComponent<eng::SpriteOutline>();
    outline->setEnabled(false);
    const eng::Image plain = shot();
    ASSERT_TRUE(eng::test::near(plain.at(128, 128), kRed));
    int edge = 128;  // the first background pixel right of the disc's centre
    while (edge < kSize - 1 && !eng::test::near(plain.at(edge, 128), kBackground)) ++edge;
    ASSERT_LT(edge, kSize - 12) << "the disc fills the frame";
    EXPECT_TRUE(eng::test::near(plain.at(edge + 2, 128), kBackground));

    outline->setEnabled(true);
    const eng::Image outlined = shot();
    EXPECT_TRUE(eng::test::near(outlined.at(128, 128), kRed)) << "the outline is drawn over the sprite";
    EXPECT_TRUE(eng::test::near(outlined.at(edge + 2, 128), kGreen));
    EXPECT_TRUE(eng::test::near(outlined.at(128, 128 - (edge - 128) - 2), kGreen));  // above as well
    EXPECT_TRUE(eng::test::near(outlined.at(edge + 10, 128), kBackground));
}

}  // namespace
}  // namespace scenerender
