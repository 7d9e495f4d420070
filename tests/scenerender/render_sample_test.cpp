// The render sample scene with the real art at the reference size: it
// loads, its star mesh is built, and a screenshot lands in
// render_sample_output/ for a look.
#include "engine/core/game_object.h"
#include "engine/render/components/mesh_filter.h"
#include "engine/render/components/render_system.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

#include <filesystem>

namespace scenerender {
namespace {

class RenderSample : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        eng::RenderConfig c;
        c.headless = true;
        c.assetFolder = GAME_ASSET_DIR;
        c.highQuality = false;
        render = &eng::installRendering(engine(), c);
        ASSERT_TRUE(engine().scenes().loadSceneNow("samples/render"))
            << (log.lines().empty() ? "" : log.lines().back());
        frames(1);
    }
    eng::RenderSystem* render = nullptr;
};

TEST_F(RenderSample, LoadsBuildsItsStarAndDraws) {
    auto* filter = engine().find("Star")->getComponent<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->mesh().vertices.size(), 11u);  // the centre and ten corners
    EXPECT_EQ(filter->mesh().indices.size(), 30u);
    if (render->device().isNull()) GTEST_SKIP() << "no headless GL context";
    std::filesystem::create_directories("render_sample_output");
    ASSERT_TRUE(render->screenshot(engine(), "render_sample_output/sample_render.png"));
    // The camera is tagged: the main view is its view.
    EXPECT_FLOAT_EQ(engine().mainView().orthographicSize, 3.6f);
}

}  // namespace
}  // namespace scenerender
