// The in-memory OpenAL renderer.
#include "engine/audio/loopback_audio_backend.h"

#include "engine/audio/openal_device.h"

#include <cmath>

namespace eng {

namespace {
// A test that forgets to clear the capture still stays small.
constexpr double kMaxCaptureSeconds = 120;
constexpr const char* kLoopbackExtension = "ALC_SOFT_loopback";
}  // namespace

LoopbackAudioBackend::LoopbackAudioBackend(std::unique_ptr<Device> device, int rate)
    : OpenAlBackend(std::move(device)), rate_(rate) {}

// Every check runs before a backend exists, so a failing step must itself release what the earlier
// ones opened. A null result comes with a reason if whyNot was given.
std::unique_ptr<LoopbackAudioBackend> LoopbackAudioBackend::open(int sampleRate, std::string* whyNot) {
    auto fail = [whyNot](const char* why) {
        if (whyNot) *whyNot = why;
        return nullptr;
    };
#ifdef __EMSCRIPTEN__
    (void)sampleRate;
    (void)kLoopbackExtension;
    return fail("the browser's OpenAL has no ALC_SOFT_loopback extension");
#else
    // Asked with no device, because the extension provides the very call that opens one.
    if (!alcIsExtensionPresent(nullptr, kLoopbackExtension)) return fail("OpenAL has no ALC_SOFT_loopback extension");
    auto openDevice =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openDevice) return fail("alcLoopbackOpenDeviceSOFT is missing");
    ALCdevice* dev = openDevice(nullptr);
    if (!dev) return fail("the loopback device could not be opened");
    auto isSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(dev, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(dev, "alcRenderSamplesSOFT"));
    // The pointer tests come first, so a missing entry point is never called. Nothing owns dev
    // yet, hence the explicit close.
    if (!isSupported || !render || !isSupported(dev, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(dev);
        return fail("the loopback device cannot render float stereo");
    }
    // No limiter and no head-related filters: tests measure plain levels.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx) {
        alcCloseDevice(dev);
        return fail("the loopback device refused a mixing context");
    }
    alcMakeContextCurrent(ctx);
    // From here Device owns both handles and closes them.
    auto d = std::make_unique<Device>(dev, ctx);
    d->renderSamples = render;
    return std::unique_ptr<LoopbackAudioBackend>(new LoopbackAudioBackend(std::move(d), sampleRate));
#endif
}

// Rendering is what moves the mixer's time on, so calling this directly also moves the playing
// voices, and those samples never reach captured_.
std::vector<float> LoopbackAudioBackend::render(int frames) {
    std::vector<float> out(std::size_t(frames > 0 ? frames : 0) * kChannels);
    if (frames <= 0) return out;
    makeCurrent();
    device().renderSamples(device().device, out.data(), frames);
    return out;
}

// Renders whole frames and carries the remainder, so rounding does not drift. At 44100 Hz, steps
// of 0.0101 s are 445.41 frames each: the first two render 445, the third 446, with 0.23 left
// over.
void LoopbackAudioBackend::advance(float seconds) {
    pendingFrames_ += double(seconds) * rate_;
    int frames = int(std::floor(pendingFrames_));
    pendingFrames_ -= frames;
    auto block = render(frames);
    // The length is tested before the block is added, so the capture may pass the limit by one
    // block. Past it, rendering goes on and the samples are dropped, which keeps voices moving to
    // their end.
    if (double(captured_.size()) / kChannels / rate_ < kMaxCaptureSeconds)
        captured_.insert(captured_.end(), block.begin(), block.end());
}

}  // namespace eng
