// The loading bar. It starts empty, so it has something to show, and stops
// exactly at full: growing past 1 would never meet "full" again and run on.
#include "game/flow/loadingbar.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace game {

ENG_REGISTER(loadingbar)
void loadingbar::bind(eng::Binder<loadingbar>& b) {
    b.field("rectComponent", &loadingbar::rectComponent)
        .field("imageComp", &loadingbar::imageComp)
        .field("speed", &loadingbar::speed);
}

void loadingbar::start() {
    // Without references the bar drives its own object.
    if (!rectComponent) rectComponent = gameObject().getComponent<eng::ui::RectTransform>();
    if (!imageComp) imageComp = gameObject().getComponent<eng::ui::Image>();
    if (auto* image = imageComp.get()) image->fillAmount = 0;
}

void loadingbar::update() {
    auto* image = imageComp.get();
    if (!image || image->fillAmount >= 1) return;
    image->fillAmount = std::min(1.0f, image->fillAmount + engine().time().deltaTime * speed);
}

}  // namespace game
