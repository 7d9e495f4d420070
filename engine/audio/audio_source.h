// A sound on a scene object: its clip (a resource name, "sound\\pop"),
// volume, pitch, loop, 2D or 3D placement with linear roll-off between the
// minimum and maximum distance, priority and mute. The voice follows the
// object every frame. Disabling the source, deactivating its object or
// destroying it stops it; playOnAwake plays again when it is enabled again.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Audio;
class AudioClip;
struct VoiceRequest;

class AudioSource final : public Component {
    ENG_COMPONENT(AudioSource)
public:
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0;  // 0: 2D, 1: 3D
    float minDistance = 1;
    float maxDistance = 500;
    int priority = 128;  // 0 highest .. 256 lowest
    bool mute = false;

    // The clip by resource name; it is loaded when first needed.
    void setClipName(const std::string& name);
    void setClip(std::shared_ptr<const AudioClip> clip);
    // The clip, loaded now if only its name was given; none when missing.
    std::shared_ptr<const AudioClip> clip();
    const std::string& clipName() const { return clipName_; }

    // Starts the clip from its beginning (stopping what this source played).
    void play();
    void stop();
    void pause();
    void unPause();
    // Plays a clip once over this source's placement, beside its own clip.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // False once a non-looping clip has ended, when stopped or paused.
    bool isPlaying() const;
    // Playback position in seconds.
    float time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    Audio* audio() const;
    void stopMainVoice();
    // What this source's fields ask of a voice playing `clip` from here.
    VoiceRequest request(std::shared_ptr<const AudioClip> clip);
    VoiceId voice_ = 0;
    std::string clipName_;
    std::shared_ptr<const AudioClip> clip_;
    bool clipResolved_ = false;
};

}  // namespace eng
