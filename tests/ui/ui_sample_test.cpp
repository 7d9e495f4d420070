// The UI sample scene with the real art at the reference size: it loads,
// its controls answer taps through their bindings, its canvas group pulses,
// and a screenshot lands in ui_output/ for a look.
#include "engine/core/game_object.h"
#include "engine/render/components/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_engine.h"

#include <filesystem>

namespace uitest {
namespace {

class UiSample : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        eng::RenderConfig c;
        c.headless = true;
        c.drawOnDemand = true;  // frames are drawn only where a test looks at them
        c.assetFolder = GAME_ASSET_DIR;
        c.highQuality = false;
        render = &eng::installRendering(engine(), c);
        eng::ui::installUi(engine());
        ASSERT_TRUE(engine().scenes().loadSceneNow("samples/ui")) << (log.lines().empty() ? "" : log.lines().back());
        frames(1);
    }
    eng::RenderSystem* render = nullptr;
};

TEST_F(UiSample, ControlsAnswerTapsAndTheHintPulses) {
    tap("btnPlay");
    EXPECT_TRUE(log.contains("ui sample: tapped btnPlay"));
    tap("ToggleMusic");
    EXPECT_TRUE(log.contains("ui sample: ToggleMusic is off"));
    EXPECT_FALSE(engine().findIncludingInactive("On")->activeSelf());
    auto* slider = engine().find("VolumeSlider")->getComponent<eng::ui::Slider>();
    EXPECT_FLOAT_EQ(slider->value, 7);
    tap("VolumeSlider");  // its middle
    EXPECT_FLOAT_EQ(slider->value, 5);
    EXPECT_TRUE(log.contains("ui sample: VolumeSlider = 5"));

    auto* hint = engine().find("Hint")->getComponent<eng::ui::CanvasGroup>();
    seconds(0.5f);
    const float fading = hint->alpha;
    EXPECT_LT(fading, 0.95f);
    EXPECT_GT(fading, 0.25f);
    // The hint takes no taps: the panel below it does not block either, so
    // the world is what the pointer reaches there.
    EXPECT_FALSE(eng::ui::pointerOverUi(engine(), engine().screenPointOf(*engine().find("Hint"))));
}

TEST_F(UiSample, Screenshot) {
    if (render->device().isNull()) GTEST_SKIP() << "no headless GL context";
    std::filesystem::create_directories("ui_output");
    ASSERT_TRUE(render->screenshot(engine(), "ui_output/sample_ui.png"));
}

}  // namespace
}  // namespace uitest
