// The seam between the audio subsystem and whatever mixes the sound: OpenAL
// on a real device, OpenAL rendering into memory for tests, or a recorder
// that plays nothing. The subsystem decides what plays and how loud (roll-off,
// mute, voice limit); a backend only turns voices into sound.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string_view>

namespace eng {

class AudioClip;

// 0 is never issued: it means "no voice".
using VoiceId = std::uint32_t;

// What a voice sounds like now; sent on play and again every frame.
struct VoiceParams {
    float volume = 1;  // the source's own volume, 0..1
    float gain = 1;    // volume after mute and distance roll-off: what is heard
    float pitch = 1;
    bool loop = false;
    bool spatial = false;  // panned from its position; else centred on the listener
    glm::vec3 position{0};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // Starts a voice under the given id; false when it cannot sound.
    virtual bool play(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    virtual void update(VoiceId id, const VoiceParams& params) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void pause(VoiceId id) = 0;
    virtual void resume(VoiceId id) = 0;
    // True once a voice has played to its end (never for a looping one) or
    // is unknown to the backend.
    virtual bool finished(VoiceId id) const = 0;
    // Playback position in seconds of the clip.
    virtual double position(VoiceId id) const = 0;
    // The ear: world position and rotation (looking along +z, y up).
    virtual void setListener(const glm::vec3& position, const glm::quat& rotation) = 0;
    // Called once a frame with unscaled seconds; backends that keep their own
    // clock (the recorder, the loopback renderer) move it on.
    virtual void advance(float /*seconds*/) {}
};

}  // namespace eng
