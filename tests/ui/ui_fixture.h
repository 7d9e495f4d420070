// A headless engine with rendering and the UI over the renderer tests'
// small asset folder, 256 x 256 pixels, and helpers to build canvases and
// elements in code and to compare frames with tests/ui/golden.
#pragma once

#include "engine/render/components/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/render/render_fixture.h"
#include "tests/support/test_engine.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace uitest {

inline constexpr int kSize = 256;

class UiFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        eng::RenderConfig c;
        c.headless = true;
        c.width = kSize;
        c.height = kSize;
        c.assetFolder = eng::test::makeTestAssets();
        c.highQuality = false;
        render = &eng::installRendering(engine(), c);
        ui = &eng::ui::installUi(engine());
    }

    // A canvas one canvas unit per pixel.
    eng::GameObject* canvas(const std::string& name = "Canvas", int order = 0) {
        eng::GameObject* o = make(name);
        auto* c = o->addComponent<eng::ui::Canvas>();
        c->referenceResolution = {kSize, kSize};
        c->sortingOrder = order;
        return o;
    }
    // An element of the given rectangle (bottom-left corner and size, in the parent's units).
    eng::GameObject* element(const std::string& name, eng::GameObject* parent, glm::vec2 corner, glm::vec2 size) {
        eng::GameObject* o = make(name, parent);
        auto* rt = o->addComponent<eng::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = corner;
        rt->sizeDelta = size;
        return o;
    }
    eng::Image shot() {
        render->renderFrame(engine());
        return render->device().readPixels();
    }
    bool hasGl() const { return !render->device().isNull(); }

    eng::RenderSystem* render = nullptr;
    eng::ui::UiSystem* ui = nullptr;
};

inline constexpr int kChannelTolerance = 40;
inline constexpr double kDifferingFraction = 0.004;

// Compares with tests/ui/golden/<name>.png (UPDATE_GOLDEN=1 rewrites it);
// the frame is always written to ui_output/<name>.png for a look.
inline void expectGolden(const eng::Image& image, const std::string& name) {
    namespace fs = std::filesystem;
    ASSERT_FALSE(image.empty());
    fs::create_directories("ui_output");
    image.savePng("ui_output/" + name + ".png");
    const std::string golden = std::string(GAME_SOURCE_DIR) + "/tests/ui/golden/" + name + ".png";
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        image.savePng(golden);
        return;
    }
    auto expected = eng::Image::loadPng(golden);
    ASSERT_TRUE(expected) << "no golden image " << golden << " (run with UPDATE_GOLDEN=1 to make it)";
    ASSERT_EQ(expected->width, image.width);
    ASSERT_EQ(expected->height, image.height);
    long differing = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(image.at(x, y)[c]) - int(expected->at(x, y)[c])) > kChannelTolerance) {
                    ++differing;
                    break;
                }
    const long allowed = static_cast<long>(kDifferingFraction * image.width * image.height);
    EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ from the golden image";
}

}  // namespace uitest
