// The audio sample's conductor.
#include "engine/samples/audio_demo.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

// Counts wait_ down by the frame time and, when it runs out, plays the next source and logs how
// loud it should be at the listener. next_ just keeps counting and is wrapped on use, so the list
// may change length between plays.
ENG_REGISTER(AudioDemo)
void AudioDemo::bind(Binder<AudioDemo>& b) {
    b.field("sources", &AudioDemo::sources)
        .field("interval", &AudioDemo::interval)
        .op("playNext", &AudioDemo::playNext);
}

void AudioDemo::update() {
    wait_ -= engine().time().deltaTime;
    // wait_ starts at 0, so the first update plays at once.
    if (wait_ > 0) return;
    wait_ = interval;
    playNext();
}

void AudioDemo::playNext() {
    if (sources.empty()) return;
    AudioSource* s = sources[next_ % sources.size()].get();
    // Moves on before the checks, so an empty handle or a source without a clip costs one turn and
    // does not hold up the round.
    ++next_;
    if (!s) return;
    auto clip = s->clip();
    if (!clip) {
        logInfo("audio demo: {} has no clip to play ('{}' is missing)", s->gameObject().name(), s->clipName());
        return;
    }
    s->play();
    ++played_;
    Audio* audio = engine().subsystem<Audio>();
    float distance = audio ? glm::length(s->transform().position() - audio->listenerPosition()) : 0.0f;
    // Volume 0.5 with a rolloff of 0.5 is logged as 25%; a 2D source ignores distance and gets
    // 50%.
    float rolloff = s->spatialBlend > 0 ? Audio::linearRolloff(distance, s->minDistance, s->maxDistance) : 1.0f;
    logInfo("audio demo: {} plays '{}' ({:.2f} s{}, {}), {:.1f} m from the listener, heard at {:.0f}%",
            s->gameObject().name(), clip->name(), clip->length(), s->loop ? ", looping" : "",
            s->spatialBlend > 0 ? "3D" : "2D", distance, 100 * s->volume * rolloff);
}

}  // namespace eng
