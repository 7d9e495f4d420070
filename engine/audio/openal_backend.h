// Mixing on OpenAL Soft. One AL source per voice, one AL buffer per clip
// (made on its first play, dropped once the clip is gone). Loudness is worked
// out by the audio subsystem, so the device's own distance model is off and
// OpenAL only pans. The engine's world is left-handed (z into the screen);
// OpenAL's is right-handed, so z is flipped on the way in.
#pragma once

#include "engine/audio/audio_backend.h"

#include <memory>
#include <string>

namespace eng {

class OpenAlBackend : public AudioBackend {
public:
    // The system's default output device; none when there is no device.
    // `whyNot` receives the reason for the log line.
    static std::unique_ptr<OpenAlBackend> openDefault(std::string* whyNot = nullptr);
    ~OpenAlBackend() override;

    std::string_view name() const override { return "openal"; }
    bool play(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void update(VoiceId id, const VoiceParams& params) override;
    void stop(VoiceId id) override;
    void pause(VoiceId id) override;
    void resume(VoiceId id) override;
    bool finished(VoiceId id) const override;
    double position(VoiceId id) const override;
    void setListener(const glm::vec3& position, const glm::quat& rotation) override;

    // The device's name as OpenAL reports it.
    std::string deviceName() const;

protected:
    struct Device;  // the ALC device and context, kept out of this header
    explicit OpenAlBackend(std::unique_ptr<Device> device);
    Device& device() const { return *device_; }
    // Makes this backend's context the current one (several engines may live
    // side by side in one test program).
    void makeCurrent() const;

private:
    struct State;
    std::unique_ptr<Device> device_;
    std::unique_ptr<State> state_;
};

}  // namespace eng
