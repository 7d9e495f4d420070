// The OpenAL Soft backend.
#include "engine/audio/openal_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/openal_device.h"
#include "engine/core/log.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

namespace {
// Plays voices as OpenAL sources that draw on shared, cached sample buffers. play fetches or
// uploads the clip's buffer, starts a new source and records it under the voice id, which the
// other voice calls look up. A source exists for as long as its entry in the voice table, and stop
// removes both, then frees buffers whose clips have gone. AL calls act on the current context, so
// methods select theirs before touching a source or the listener.
ALfloat alX(const glm::vec3& v) { return v.x; }
ALfloat alY(const glm::vec3& v) { return v.y; }
// Left-handed world to right-handed OpenAL.
ALfloat alZ(const glm::vec3& v) { return -v.z; }

// Used by play and update alike, so it sets every property each time and a voice can change
// between spatial and flat while it sounds.
void applyParams(ALuint source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, p.pitch);  // clamped by the subsystem
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, alX(p.position), alY(p.position), alZ(p.position));
    } else {
        // A zero offset from the listener keeps a flat sound centred wherever the listener goes.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
    }
}
}  // namespace

struct OpenAlBackend::State {
    struct Buffer {
        // Weak, so the cache does not keep a clip alive and its expiry marks the buffer as free to
        // delete.
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it sounds
    };
    std::unordered_map<std::uint64_t, Buffer> buffers;
    std::unordered_map<VoiceId, Voice> voices;

    // Returns the clip's buffer, uploading it on first use, or 0 on failure. Failures are not
    // cached, so a later play tries again.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip->id()); it != buffers.end()) return it->second.name;
        ALuint name = 0;
        // Clears any older error, so the check below sees only this upload's.
        alGetError();
        alGenBuffers(1, &name);
        ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes: 1000 samples of 16 bits give 2000.
        alBufferData(name, format, clip->samples().data(), ALsizei(clip->samples().size() * sizeof(std::int16_t)),
                     clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            logOnce(LogLevel::Warning, fmt::format("audio: OpenAL refused the samples of clip '{}'", clip->path()));
            alDeleteBuffers(1, &name);
            return 0;
        }
        buffers[clip->id()] = {clip, name};
        return name;
    }

    // Buffers whose clip is gone (no cache or voice holds it) are freed.
    void dropUnusedBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Sources go first, because OpenAL refuses to delete a buffer still attached to one.
    void freeAll() {
        for (auto& [id, v] : voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        voices.clear();
        for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.name);
        buffers.clear();
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device)
    : device_(std::move(device)), state_(std::make_unique<State>()) {
    makeCurrent();
    // Loudness over distance is the subsystem's job: here OpenAL only pans.
    alDistanceModel(AL_NONE);
}

// The AL objects are freed here, while the context still exists; device_ is destroyed after this
// body and takes the context with it.
OpenAlBackend::~OpenAlBackend() {
    makeCurrent();
    state_->freeAll();
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDefault(std::string* whyNot) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        if (whyNot) *whyNot = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        if (whyNot) *whyNot = "the sound device refused a mixing context";
        return nullptr;
    }
    startWebAudioOnFirstGesture();
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::make_unique<Device>(dev, ctx)));
}

void OpenAlBackend::makeCurrent() const {
    if (alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
}

std::string OpenAlBackend::deviceName() const {
    const ALCchar* n = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

// The old voice under this id is stopped before anything can fail, so a false result leaves the id
// with no voice.
bool OpenAlBackend::play(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip) return false;
    makeCurrent();
    stop(id);
    ALuint buffer = state_->bufferFor(clip);
    if (!buffer) return false;
    ALuint source = 0;
    // Clears older errors, so the test after alGenSources reflects that call alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        logOnce(LogLevel::Warning, "audio: OpenAL has no more sources; a sound was skipped");
        return false;
    }
    alSourcei(source, AL_BUFFER, ALint(buffer));
    applyParams(source, params);
    alSourcePlay(source);
    state_->voices[id] = {source, std::move(clip)};
    return true;
}

void OpenAlBackend::update(VoiceId id, const VoiceParams& params) {
    auto it = state_->voices.find(id);
    if (it == state_->voices.end()) return;
    makeCurrent();
    applyParams(it->second.source, params);
}

// The order matters: deleting the source detaches its buffer, and erasing the voice may release
// the last hold on the clip. Only then can dropUnusedBuffers find and delete that buffer.
void OpenAlBackend::stop(VoiceId id) {
    auto it = state_->voices.find(id);
    if (it == state_->voices.end()) return;
    makeCurrent();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    state_->voices.erase(it);
    state_->dropUnusedBuffers();
}

void OpenAlBackend::pause(VoiceId id) {
    if (auto it = state_->voices.find(id); it != state_->voices.end()) {
        makeCurrent();
        alSourcePause(it->second.source);
    }
}

void OpenAlBackend::resume(VoiceId id) {
    if (auto it = state_->voices.find(id); it != state_->voices.end()) {
        makeCurrent();
        ALint st = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &st);
        // Only a paused source is played, since alSourcePlay on one already playing would restart
        // it from the beginning.
        if (st == AL_PAUSED) alSourcePlay(it->second.source);
    }
}

bool OpenAlBackend::finished(VoiceId id) const {
    auto it = state_->voices.find(id);
    if (it == state_->voices.end()) return true;
    makeCurrent();
    ALint st = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &st);
    // A paused source is not finished.
    return st == AL_STOPPED;
}

double OpenAlBackend::position(VoiceId id) const {
    auto it = state_->voices.find(id);
    if (it == state_->voices.end()) return 0.0;
    makeCurrent();
    ALfloat sec = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &sec);
    return sec;
}

void OpenAlBackend::setListener(const glm::vec3& position, const glm::quat& rotation) {
    makeCurrent();
    // Forward is +z here and becomes -z through alZ, so an unrotated listener faces (0, 0, -1),
    // OpenAL's default direction.
    glm::vec3 at = rotation * glm::vec3(0, 0, 1);
    glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    alListener3f(AL_POSITION, alX(position), alY(position), alZ(position));
    // OpenAL expects the forward vector first, then up.
    ALfloat orientation[6] = {alX(at), alY(at), alZ(at), alX(up), alY(up), alZ(up)};
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace eng
