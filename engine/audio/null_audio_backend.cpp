// The recording backend.
#include "engine/audio/null_audio_backend.h"

#include "engine/audio/audio_clip.h"

#include <cmath>

namespace eng {

// Simulates playback with a table of voices and two logs. play logs the request and starts a voice
// at time zero, advance moves the clocks, and finished and position read them. An ended voice
// stays in the table until stop removes it or a play with the same id replaces it. Calls for an
// unknown id do nothing.
bool NullAudioBackend::play(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip) return false;
    plays_.push_back({id, clip->name(), clip->path(), params.volume, params.gain, params.pitch, params.loop,
                      params.spatial, params.position});
    voices_[id] = Voice{std::move(clip), params, 0.0, false, false};
    return true;
}

void NullAudioBackend::update(VoiceId id, const VoiceParams& params) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Logged before the erase, which may release the clip.
    stops_.push_back({id, it->second.clip->name()});
    voices_.erase(it);
}

void NullAudioBackend::pause(VoiceId id) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = true;
}

void NullAudioBackend::resume(VoiceId id) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = false;
}

// An unknown id counts as finished.
bool NullAudioBackend::finished(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() || it->second.ended;
}

double NullAudioBackend::position(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.time;
}

void NullAudioBackend::setListener(const glm::vec3& position, const glm::quat&) { listenerPosition_ = position; }

const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::advance(float seconds) {
    for (auto& [id, v] : voices_) {
        if (v.paused || v.ended) continue;
        double length = v.clip->length();
        // Time is measured in the clip, so pitch 2 uses up a clip in half the time.
        v.time += double(seconds) * double(v.params.pitch);
        if (v.time < length) continue;
        // Keeps the overshoot: a 2 s loop reaching 2.4 goes on from 0.4. A zero-length clip ends
        // instead, as fmod by zero gives no number.
        if (v.params.loop && length > 0) {
            v.time = std::fmod(v.time, length);
        } else {
            v.time = length;
            v.ended = true;
        }
    }
}

}  // namespace eng
