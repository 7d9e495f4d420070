// A backend that plays nothing and remembers everything: every play with its
// parameters, every stop, and a clock per voice moved on by the frame, so a
// headless run (and its tests) sees clips end when they would have ended.
#pragma once

#include "engine/audio/audio_backend.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class NullAudioBackend final : public AudioBackend {
public:
    struct Play {
        VoiceId voice = 0;
        std::string clip;  // the clip's name ("pop")
        std::string path;  // its resource path ("sound/pop")
        float volume = 1;
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool spatial = false;
        glm::vec3 position{0};
    };
    struct Stop {
        VoiceId voice = 0;
        std::string clip;
    };
    // A voice as it sounds now (its parameters follow the frame's updates).
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double time = 0;
        bool paused = false;
        bool ended = false;
    };

    std::string_view name() const override { return "null"; }
    bool play(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void update(VoiceId id, const VoiceParams& params) override;
    void stop(VoiceId id) override;
    void pause(VoiceId id) override;
    void resume(VoiceId id) override;
    bool finished(VoiceId id) const override;
    double position(VoiceId id) const override;
    void setListener(const glm::vec3& position, const glm::quat& rotation) override;
    void advance(float seconds) override;

    const std::vector<Play>& plays() const { return plays_; }
    const std::vector<Stop>& stops() const { return stops_; }
    void clear() {
        plays_.clear();
        stops_.clear();
    }
    const Voice* voice(VoiceId id) const;
    std::size_t voiceCount() const { return voices_.size(); }
    const glm::vec3& listenerPosition() const { return listenerPosition_; }

private:
    std::vector<Play> plays_;
    std::vector<Stop> stops_;
    std::unordered_map<VoiceId, Voice> voices_;
    glm::vec3 listenerPosition_{0};
};

}  // namespace eng
