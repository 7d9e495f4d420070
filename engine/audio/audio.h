// The audio subsystem: owns the backend, decides which voices sound (a voice
// limit with priorities), how loud (mute and linear roll-off from the
// listener) and where (each voice follows its source's object every frame).
// The listener is the first active AudioListener, else the main camera.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/handle.h"
#include "engine/core/subsystem.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip;
class AudioListener;
class AudioSource;
class Engine;

enum class AudioBackendKind {
    Device,  // OpenAL on the default device, silence when there is none
    Null,    // the recording backend: plays nothing
};

struct AudioOptions {
    AudioBackendKind backend = AudioBackendKind::Device;
    bool noAudio = false;  // the command line's --no-audio: the null backend
    int voiceLimit = 32;
};

// What to play; sources fill one from their fields.
struct VoiceRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0;  // 0: 2D, 1: placed in the world
    float minDistance = 1;
    float maxDistance = 500;
    int priority = 128;  // 0 is the most important, 256 the least
    glm::vec3 position{0};
    Handle<AudioSource> owner;  // none for a free-standing voice
    // A one-shot over its owner's placement: never loops, scaled volume.
    bool oneShot = false;
    float volumeScale = 1;
};

class Audio final : public Subsystem {
public:
    static constexpr int kHighestPriority = 0;
    static constexpr int kLowestPriority = 256;

    Audio(Engine& engine, std::unique_ptr<AudioBackend> backend, AudioOptions options);
    ~Audio() override;

    AudioBackend& backend() { return *backend_; }
    template <class B>
    B* backendAs() {
        return dynamic_cast<B*>(backend_.get());
    }

    // A clip by resource name through the engine's cache (none when missing).
    std::shared_ptr<const AudioClip> clip(std::string_view name);

    // A one-off voice placed in the world that frees itself when done.
    VoiceId playClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const glm::vec3& position, float volume = 1);
    VoiceId playClipAtPoint(std::string_view clipName, const glm::vec3& position, float volume = 1);

    // Voices; an id that has ended or was stopped reads as not playing.
    VoiceId play(const VoiceRequest& request);
    void stop(VoiceId id);
    void stopAllOwnedBy(const AudioSource* owner);
    void pause(VoiceId id);
    void resume(VoiceId id);
    bool isPlaying(VoiceId id) const;
    bool isPaused(VoiceId id) const;
    bool exists(VoiceId id) const { return find(id) != nullptr; }
    double time(VoiceId id) const;
    std::size_t voiceCount() const { return voices_.size(); }
    int voiceLimit() const { return options_.voiceLimit; }

    // Full volume inside minDistance, silent at maxDistance, a straight line between.
    static float linearRolloff(float distance, float minDistance, float maxDistance);
    // The gain a voice would have at `position` from the current listener.
    float gainAt(const VoiceRequest& request) const;
    const glm::vec3& listenerPosition() const { return listenerPosition_; }

    void addListener(AudioListener* listener);
    void removeListener(AudioListener* listener);

    void render(Engine& engine) override;

private:
    struct Voice {
        VoiceId id = 0;
        std::uint64_t order = 0;  // start order, to find the oldest
        VoiceRequest request;
        bool paused = false;
    };
    const Voice* find(VoiceId id) const;
    Voice* find(VoiceId id);
    VoiceParams paramsFor(const VoiceRequest& r) const;
    bool makeRoomFor(int priority);
    void refreshFromOwner(Voice& v);
    void updateListener();
    void sweepFinished();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    AudioOptions options_;
    std::vector<Voice> voices_;
    std::vector<Handle<AudioListener>> listeners_;
    glm::vec3 listenerPosition_{0};
    glm::quat listenerRotation_{1, 0, 0, 0};
    VoiceId nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
};

// Adds the audio subsystem (once) with the backend the options choose; when
// no device opens, one log line says so and the game goes on silently.
Audio& installAudio(Engine& engine, AudioOptions options = {});
// With a backend made by the caller (tests: the loopback renderer).
Audio& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend, AudioOptions options = {});

}  // namespace eng
