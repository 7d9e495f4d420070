// What a visible screen element offers the canvas: drawing itself into its
// frame, and whether the pointer can hit it. Images and texts mix it in.
#pragma once

#include "engine/render/drawable.h"
#include "engine/ui/ui_rect.h"

namespace eng {
class RenderDevice;
}

namespace eng::ui {

struct UiDrawContext {
    DrawSink& sink;
    RenderDevice* device = nullptr;  // for sprites and text measures; may be null
    UiFrame frame;
    float alpha = 1.0f;  // the canvas groups' alpha above this element
    SortKey sort{};
};

class UiGraphic {
public:
    virtual ~UiGraphic() = default;
    virtual void drawUi(const UiDrawContext& context) const = 0;
    // True when the pointer stops at this element.
    virtual bool raycastTarget() const = 0;
};

}  // namespace eng::ui
