// The audio source component.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

// Turns a scene object's sound settings into voices of the Audio subsystem. play() and
// playOneShot() both fill a VoiceRequest through request(); the subsystem then keeps the voice and
// rereads the fields from its owner each frame. Only the main voice's id is kept, in voice_, where
// 0 means none, so pause(), isPlaying() and time() see that voice alone. stop(), also run on
// disable and destroy, reaches the one-shots too. clip_ is filled from clipName_ on demand, and
// clipResolved_ tells whether that lookup is done.
ENG_REGISTER(AudioSource)
void AudioSource::bind(Binder<AudioSource>& b) {
    b.property("clip", &AudioSource::setClipName)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("priority", &AudioSource::priority)
        .field("mute", &AudioSource::mute)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause);
}

Audio* AudioSource::audio() const { return engine().subsystem<Audio>(); }

// A source sounds its own clip: changing it stops what was playing.
void AudioSource::setClipName(const std::string& name) {
    if (name == clipName_) return;
    stopMainVoice();
    clipName_ = name;
    clip_.reset();
    clipResolved_ = name.empty();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> c) {
    // clipResolved_ is tested because a name not yet looked up also leaves clip_ null; setting
    // null must then still clear the name.
    if (clipResolved_ && c == clip_) return;
    stopMainVoice();
    clipName_ = c ? c->path() : std::string();
    clip_ = std::move(c);
    clipResolved_ = true;
}

void AudioSource::stopMainVoice() {
    if (voice_ == 0) return;
    if (Audio* a = audio()) a->stop(voice_);
    voice_ = 0;
}

std::shared_ptr<const AudioClip> AudioSource::clip() {
    if (!clipResolved_) {
        // Set before the load, so a missing clip is looked up once and not on every play() until
        // the clip is changed.
        clipResolved_ = true;
        clip_ = AudioClip::load(engine().resources(), clipName_);
    }
    return clip_;
}

void AudioSource::play() {
    Audio* a = audio();
    if (!a) {
        logOnce(LogLevel::Warning, "audio: not installed; sources stay silent");
        return;
    }
    // The old voice stops before the checks below, so a play() that cannot start still ends it.
    stopMainVoice();
    if (!isActiveAndEnabled()) {
        logOnce(LogLevel::Warning, fmt::format("audio: '{}' cannot play: its source is disabled or its object inactive",
                                               gameObject().path()));
        return;
    }
    auto c = clip();
    if (!c) return;  // a missing clip was logged when it was looked up
    VoiceRequest r = request(std::move(c));
    r.loop = loop;
    voice_ = a->play(r);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    Audio* a = audio();
    if (!a || !c || !isActiveAndEnabled()) return;
    VoiceRequest r = request(std::move(c));
    r.volumeScale = volumeScale;
    r.oneShot = true;
    // The id is dropped: pause() does not reach this voice, but stop() finds it through its owner.
    a->play(r);
}

VoiceRequest AudioSource::request(std::shared_ptr<const AudioClip> c) {
    VoiceRequest r;
    r.clip = std::move(c);
    r.volume = volume;
    r.pitch = pitch;
    r.mute = mute;
    r.spatialBlend = spatialBlend;
    r.minDistance = minDistance;
    r.maxDistance = maxDistance;
    r.priority = priority;
    r.position = transform().position();
    r.owner = this;
    return r;
}

void AudioSource::stop() {
    if (Audio* a = audio()) a->stopAllOwnedBy(this);
    voice_ = 0;
}

void AudioSource::pause() {
    if (Audio* a = audio()) a->pause(voice_);
}

void AudioSource::unPause() {
    if (Audio* a = audio()) a->resume(voice_);
}

bool AudioSource::isPlaying() const {
    Audio* a = audio();
    return a && a->isPlaying(voice_);
}

float AudioSource::time() const {
    Audio* a = audio();
    return a ? float(a->time(voice_)) : 0.0f;
}

void AudioSource::onEnable() {
    // The name is checked so that a source without one does not trigger a lookup and its warning.
    if (playOnAwake && !clipName_.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace eng
