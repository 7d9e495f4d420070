// A bar that fills while the start scene waits: its image's fill amount
// grows by `speed` per second until the bar is full.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng::ui {
class Image;
class RectTransform;
}  // namespace eng::ui

namespace game {

class loadingbar final : public eng::Component {
    ENG_COMPONENT(loadingbar)
public:
    eng::Handle<eng::ui::RectTransform> rectComponent;  // the bar's rectangle
    eng::Handle<eng::ui::Image> imageComp;              // the filled image
    float speed = 1;                                    // fill per second

    void start() override;
    void update() override;
};

}  // namespace game
