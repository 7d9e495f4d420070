// The audio subsystem: voices, priorities, roll-off and the listener.
#include "engine/audio/audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
// Defaults of a free-standing voice placed in the world, in world units.
constexpr float kPointMinDistance = 1;
constexpr float kPointMaxDistance = 500;
constexpr int kDefaultPriority = 128;
// OpenAL refuses a pitch of 0 or less and its resampler has a ceiling; every
// backend gets the same clamped value so they agree on when a clip ends.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;
}  // namespace

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend, AudioOptions options)
    : engine_(engine), backend_(std::move(backend)), options_(options) {
    // A null backend is replaced by the silent one, so the other methods call backend_ without a
    // check.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    // At least one voice must fit: with a limit of 0, makeRoomFor would search an empty list and
    // dereference its end.
    options_.voiceLimit = std::max(1, options_.voiceLimit);
}

Audio::~Audio() {
    for (auto& v : voices_) backend_->stop(v.id);
}

std::shared_ptr<const AudioClip> Audio::clip(std::string_view name) {
    return AudioClip::load(engine_.resources(), name);
}

float Audio::linearRolloff(float distance, float minDistance, float maxDistance) {
    // Tested first, so a voice inside minDistance keeps full gain even when maxDistance is not
    // larger. The next line catches equal or swapped distances before the division. With distances
    // 1 and 500, a voice 250.5 away gets 1 - 249.5 / 499 = 0.5.
    if (distance <= minDistance) return 1;
    if (distance >= maxDistance || maxDistance <= minDistance) return 0;
    return 1 - (distance - minDistance) / (maxDistance - minDistance);
}

float Audio::gainAt(const VoiceRequest& r) const {
    if (r.mute) return 0;
    float blend = std::clamp(r.spatialBlend, 0.0f, 1.0f);
    float distance = glm::length(r.position - listenerPosition_);
    float rolloff = linearRolloff(distance, r.minDistance, r.maxDistance);
    float volume = std::clamp(r.volume * r.volumeScale, 0.0f, 1.0f);
    // The blend mixes the volume without and with distance. Volume 0.8, blend 0.5 and roll-off 0.5
    // give 0.8 * (0.5 + 0.25) = 0.6; at blend 0 distance has no effect.
    return volume * ((1 - blend) + blend * rolloff);
}

VoiceParams Audio::paramsFor(const VoiceRequest& r) const {
    VoiceParams p;
    p.volume = std::clamp(r.volume * r.volumeScale, 0.0f, 1.0f);
    p.gain = gainAt(r);
    p.pitch = std::clamp(r.pitch, kMinPitch, kMaxPitch);
    // refreshFromOwner copies the source's loop flag into one-shots too, so it is masked here; a
    // one-shot that looped would never count as finished.
    p.loop = r.loop && !r.oneShot;
    p.spatial = r.spatialBlend > 0;
    p.position = r.position;
    return p;
}

// The result points into voices_, so it must not be kept across a play, stop or sweep, which can
// move or erase entries.
const Audio::Voice* Audio::find(VoiceId id) const {
    if (id == 0) return nullptr;
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

Audio::Voice* Audio::find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).find(id)); }

// At the limit, the least important voice goes (the oldest among equals);
// a newcomer less important than every playing voice is the one refused.
bool Audio::makeRoomFor(int priority) {
    if (int(voices_.size()) < options_.voiceLimit) return true;
    // The comparison makes the victim the maximum: a larger priority number ranks higher, and
    // among equals a smaller order does. With 128 (order 3), 128 (order 9) and 64 playing at the
    // limit, a newcomer at 128 evicts order 3, while one at 200 is refused. Paused voices count
    // towards the limit as well.
    auto victim = std::max_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
        if (a.request.priority != b.request.priority) return a.request.priority < b.request.priority;
        return a.order > b.order;
    });
    if (victim->request.priority < priority) return false;
    backend_->stop(victim->id);
    voices_.erase(victim);
    return true;
}

VoiceId Audio::play(const VoiceRequest& request) {
    if (!request.clip) return 0;
    VoiceRequest r = request;
    // Clamped before makeRoomFor compares it with the stored priorities, which are held to the
    // same range.
    r.priority = std::clamp(r.priority, kHighestPriority, kLowestPriority);
    if (!makeRoomFor(r.priority)) {
        logDebug("audio: '{}' skipped: {} more important voices play", r.clip->name(), voices_.size());
        return 0;
    }
    VoiceId id = nextId_++;
    // The entry is added only after the backend accepts, so voices_ never holds a voice that did
    // not start. This first gain uses the listener position of the last render.
    if (!backend_->play(id, r.clip, paramsFor(r))) return 0;
    voices_.push_back({id, nextOrder_++, std::move(r), false});
    return id;
}

VoiceId Audio::playClipAtPoint(const std::shared_ptr<const AudioClip>& c, const glm::vec3& position, float volume) {
    VoiceRequest r;
    r.clip = c;
    r.volume = volume;
    r.spatialBlend = 1;
    r.minDistance = kPointMinDistance;
    r.maxDistance = kPointMaxDistance;
    r.priority = kDefaultPriority;
    r.position = position;
    return play(r);
}

VoiceId Audio::playClipAtPoint(std::string_view clipName, const glm::vec3& position, float volume) {
    return playClipAtPoint(clip(clipName), position, volume);
}

void Audio::stop(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    backend_->stop(id);
    voices_.erase(it);
}

void Audio::stopAllOwnedBy(const AudioSource* owner) {
    // Free-standing voices have a null owner too, so without this check a null argument would stop
    // them all.
    if (!owner) return;
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.request.owner.get() != owner) return false;
        backend_->stop(v.id);
        return true;
    });
}

void Audio::pause(VoiceId id) {
    if (auto* v = find(id); v && !v->paused) {
        v->paused = true;
        backend_->pause(id);
    }
}

void Audio::resume(VoiceId id) {
    if (auto* v = find(id); v && v->paused) {
        v->paused = false;
        backend_->resume(id);
    }
}

bool Audio::isPlaying(VoiceId id) const {
    const Voice* v = find(id);
    // A voice that ended since the last sweep is still listed, so the backend is asked as well.
    return v && !v->paused && !backend_->finished(id);
}

bool Audio::isPaused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->paused;
}

double Audio::time(VoiceId id) const { return find(id) ? backend_->position(id) : 0.0; }

void Audio::addListener(AudioListener* listener) {
    if (!listener) return;
    Handle<AudioListener> h(listener);
    // List order decides who hears, because updateListener takes the front; a listener that
    // registers twice keeps its place.
    if (std::find(listeners_.begin(), listeners_.end(), h) == listeners_.end()) listeners_.push_back(h);
    if (listeners_.size() > 1)
        logOnce(LogLevel::Warning, "audio: more than one AudioListener is active; the first one hears");
}

void Audio::removeListener(AudioListener* listener) {
    Handle<AudioListener> h(listener);
    std::erase_if(listeners_, [&](const Handle<AudioListener>& l) { return !l || l == h; });
}

void Audio::updateListener() {
    // Expired handles are dropped before front() is dereferenced; otherwise a destroyed listener
    // could head the list.
    std::erase_if(listeners_, [](const Handle<AudioListener>& l) { return !l; });
    if (!listeners_.empty()) {
        Transform& t = listeners_.front()->transform();
        listenerPosition_ = t.position();
        listenerRotation_ = t.rotation();
    } else {
        listenerPosition_ = engine_.mainView().position;
        listenerRotation_ = engine_.mainView().rotation;
    }
    backend_->setListener(listenerPosition_, listenerRotation_);
}

void Audio::refreshFromOwner(Voice& v) {
    AudioSource* s = v.request.owner.get();
    // Without a live owner the request keeps its values, so a free-standing voice stays where it
    // was placed.
    if (!s) return;
    VoiceRequest& r = v.request;
    // volumeScale and oneShot are left alone, as they belong to the voice and not to the source.
    // The refreshed priority counts the next time makeRoomFor looks for a victim.
    r.volume = s->volume;
    r.pitch = s->pitch;
    r.loop = s->loop;
    r.mute = s->mute;
    r.spatialBlend = s->spatialBlend;
    r.minDistance = s->minDistance;
    r.maxDistance = s->maxDistance;
    r.priority = std::clamp(s->priority, kHighestPriority, kLowestPriority);
    r.position = s->transform().position();
}

void Audio::sweepFinished() {
    // An owner handle with a non-zero index that no longer resolves belonged to a source that is
    // gone. A free-standing voice has index 0 and is judged by finished() alone.
    std::erase_if(voices_, [&](const Voice& v) {
        // Sources stop their voices as they go; this catches any that did not.
        bool ownerGone = v.request.owner.ref().index != 0 && !v.request.owner;
        if (!ownerGone && !backend_->finished(v.id)) return false;
        backend_->stop(v.id);
        return true;
    });
}

void Audio::render(Engine& engine) {
    // The order matters: the listener moves first so that this frame's gains use its new position,
    // then the clock advances so that the sweep sees voices ending in this step, and updates go
    // only to the voices that remain. Unscaled time keeps the backend's clock independent of the
    // game's time scale.
    updateListener();
    backend_->advance(engine.time().unscaledDeltaTime);
    sweepFinished();
    for (auto& v : voices_) {
        refreshFromOwner(v);
        backend_->update(v.id, paramsFor(v.request));
    }
}

Audio& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend, AudioOptions options) {
    // Callers get the first instance back with its own options; the backend passed in is destroyed
    // with the parameter.
    if (auto* existing = engine.subsystem<Audio>()) {
        logWarning("audio: already installed (backend '{}'); the new backend is dropped", existing->backend().name());
        return *existing;
    }
    auto& audio = engine.addSubsystem(std::make_unique<Audio>(engine, std::move(backend), options));
    // Listeners enabled before the subsystem existed register now.
    for (auto* l : engine.findObjectsOfType<AudioListener>()) audio.addListener(l);
    return audio;
}

Audio& installAudio(Engine& engine, AudioOptions options) {
    // A run of many sessions (the demo) installs audio once per session: a
    // machine without sound says so once, and the device is not tried again
    // (each try makes the sound libraries print their own complaints).
    static bool deviceMissing = false;
    std::unique_ptr<AudioBackend> backend;
    if (options.noAudio) {
        logOnce(LogLevel::Info, "audio: off (--no-audio); the game plays silently");
    } else if (options.backend == AudioBackendKind::Device && !deviceMissing) {
        std::string why;
        backend = OpenAlBackend::openDefault(&why);
        if (backend)
            logInfo("audio: playing on '{}'", static_cast<OpenAlBackend&>(*backend).deviceName());
        else
            logOnce(LogLevel::Warning, fmt::format("audio: {}; the game goes on silently", why));
        // Kept for the life of the process, so after one failed open later calls go straight to
        // the null backend.
        deviceMissing = !backend;
    }
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return installAudio(engine, std::move(backend), options);
}

}  // namespace eng
