// Tween shorthands for screen elements: a group's alpha, an image's fill and
// a rect's anchored position move as tweens say, and a destroyed element
// ends its tweens silently.
#include "ui_fixture.h"

#include "engine/core/game_object.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

namespace uitest {
namespace {

using UiTweens = UiFixture;

TEST_F(UiTweens, AlphaFillAndAnchoredPositionFollowTheirTweens) {
    eng::GameObject* root = canvas();
    eng::GameObject* panel = element("panel", root, {0, 0}, {100, 100});
    auto* group = panel->addComponent<eng::ui::CanvasGroup>();
    auto* img = panel->addComponent<eng::ui::Image>();
    img->fillAmount = 0;
    auto& tweens = engine().tweens();
    eng::ui::tweenAlpha(tweens, *group, 0.0f, 1.0f).ease(eng::Ease::Linear);
    eng::ui::tweenFillAmount(tweens, *img, 1.0f, 1.0f).ease(eng::Ease::Linear);
    eng::ui::tweenAnchoredPosition(tweens, *panel->getComponent<eng::ui::RectTransform>(), {0, 600}, 1.0f)
        .ease(eng::Ease::Linear);
    seconds(0.5f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
    EXPECT_NEAR(img->fillAmount, 0.5f, 0.03f);
    EXPECT_NEAR(panel->getComponent<eng::ui::RectTransform>()->anchoredPosition.y, 300, 20);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(panel->getComponent<eng::ui::RectTransform>()->anchoredPosition.y, 600);
    // The screen rectangle moved with it.
    EXPECT_NEAR(panel->getComponent<eng::ui::RectTransform>()->screenRect()->min.y, 600, 1e-3f);

    eng::ui::tweenAlpha(tweens, *group, 1.0f, 1.0f);
    engine().destroy(panel);
    seconds(1.2f);  // the setter is never called on the freed group
    EXPECT_EQ(tweens.count(), 0u);
}

}  // namespace
}  // namespace uitest
