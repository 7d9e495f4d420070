// A headless engine with rendering and the UI over the renderer tests'
// small asset folder, 256 x 256 pixels, and helpers to build canvases and
// elements in code and to compare frames with tests/ui/golden.
#pragma once

#include "engine/render/components/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/render/render_fixture.h"
#include "tests/scenerender/scene_render_fixture.h"
#include "tests/support/test_engine.h"

#include <string>

namespace uitest {

using scenerender::kSize;

class UiFixture : public scenerender::SceneRenderFixture {
protected:
    void SetUp() override {
        SceneRenderFixture::SetUp();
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
    eng::ui::UiSystem* ui = nullptr;
};

// Compares with tests/ui/golden/<name>.png (UPDATE_GOLDEN=1 rewrites it);
// the frame is always written to ui_output/<name>.png for a look.
inline void expectGolden(const eng::Image& image, const std::string& name) {
    eng::test::expectGolden(image, name, "ui");
}

}  // namespace uitest
