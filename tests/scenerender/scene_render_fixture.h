// A headless engine with the render subsystem over the renderer tests' small
// asset folder (arrow, coloured discs, a 9-slice panel), 256 x 256 pixels.
#pragma once

#include "engine/render/components/render_system.h"
#include "tests/render/render_fixture.h"
#include "tests/support/test_engine.h"

namespace scenerender {

inline constexpr int kSize = 256;

class SceneRenderFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        eng::RenderConfig c;
        c.headless = true;
        c.drawOnDemand = true;  // frames are drawn only where a test looks at them
        c.width = kSize;
        c.height = kSize;
        c.assetFolder = eng::test::makeTestAssets();
        c.highQuality = false;
        render = &eng::installRendering(engine(), c);
    }
    // Draws the frame as it stands and gives its pixels (top row first).
    eng::Image shot() {
        render->renderFrame(engine());
        return render->device().readPixels();
    }
    bool hasGl() const { return !render->device().isNull(); }

    eng::RenderSystem* render = nullptr;
};

}  // namespace scenerender
