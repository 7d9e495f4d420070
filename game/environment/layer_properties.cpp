// Gathering a layer's children.
#include "game/environment/layer_properties.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/components/camera.h"

namespace game {

// Takes handles to the object's direct children, in child order, when the component starts.
ENG_REGISTER(LayerProperties)
void LayerProperties::bind(eng::Binder<LayerProperties>& b) {
    b.field("childrenObjects", &LayerProperties::childrenObjects)
        .field("scrollSpeed", &LayerProperties::scrollSpeed)
        .field("MainCamera", &LayerProperties::MainCamera)
        .field("Smoothing", &LayerProperties::Smoothing);
}

void LayerProperties::start() {
    // Appends without clearing, so a second call would list the same children twice; children
    // attached after the start are not picked up.
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) child_list.emplace_back(gameObject().child(i));
}

}  // namespace game
