// The listener component registers with the audio subsystem while enabled.
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace eng {

ENG_REGISTER(AudioListener)
void AudioListener::bind(Binder<AudioListener>&) {}

void AudioListener::onEnable() {
    if (auto* a = engine().subsystem<Audio>()) a->addListener(this);
}

void AudioListener::onDisable() {
    if (auto* a = engine().subsystem<Audio>()) a->removeListener(this);
}

}  // namespace eng
