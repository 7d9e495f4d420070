// OpenAL rendering into memory through the ALC_SOFT_loopback extension: the
// real mixer, no sound card. Each frame's advance renders that many seconds
// of stereo float samples and keeps them, so tests can measure what the
// player would have heard.
#pragma once

#include "engine/audio/openal_backend.h"

#include <vector>

namespace eng {

class LoopbackAudioBackend final : public OpenAlBackend {
public:
    static constexpr int kDefaultRate = 44100;
    static constexpr int kChannels = 2;

    // None when the extension or the float stereo format is missing;
    // `whyNot` receives the reason.
    static std::unique_ptr<LoopbackAudioBackend> open(int sampleRate = kDefaultRate, std::string* whyNot = nullptr);

    std::string_view name() const override { return "loopback"; }
    void advance(float seconds) override;

    int sampleRate() const { return rate_; }
    // Renders frames now (interleaved left, right) without keeping them.
    std::vector<float> render(int frames);
    // What the frames' advances rendered so far, interleaved left, right.
    const std::vector<float>& captured() const { return captured_; }
    void clearCaptured() { captured_.clear(); }

private:
    LoopbackAudioBackend(std::unique_ptr<Device> device, int rate);
    int rate_;
    double pendingFrames_ = 0;  // fractions of a frame carried between advances
    std::vector<float> captured_;
};

}  // namespace eng
