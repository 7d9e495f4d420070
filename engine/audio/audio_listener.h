// The ear of the scene, when it should not be the main camera: the audio
// subsystem hears from the first active listener it knows.
#pragma once

#include "engine/core/component.h"

namespace eng {

class AudioListener final : public Component {
    ENG_COMPONENT(AudioListener)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
