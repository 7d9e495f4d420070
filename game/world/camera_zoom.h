// A keyboard shortcut for trying the cake's last shot: the key "z" runs the
// cake level's final zoom. In a scene without the cake it does nothing and
// says so once in the log.
#pragma once

#include "engine/core/component.h"

namespace game {

class CameraZoom final : public eng::Component {
    ENG_COMPONENT(CameraZoom)
public:
    static constexpr const char* kKey = "z";

    bool isZoomFinished = true;

    void update() override;
};

}  // namespace game
