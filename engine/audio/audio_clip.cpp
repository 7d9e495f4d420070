// Clip loading through libsndfile. Files with more than two channels are
// mixed down to mono: the mixer takes mono (placed in the world) or stereo.
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
// Opens sound files with libsndfile and turns them into 16-bit sample clips in two stages. load()
// goes through the resource cache, whose loader finds the file and has readFile() check its
// header; the clip then holds only the file path and the promised length. The first samples() call
// runs decode(), which reads the data, mixes it down if needed and fits it to that length. file_
// is the state between the stages: non-empty means not decoded yet. fromSamples() skips both
// stages and starts out decoded.
const std::vector<std::string> kClipExtensions = {".wav", ".ogg", ".flac"};
constexpr int kMaxMixerChannels = 2;
std::atomic<std::uint64_t> gNextClipId{1};

std::string fileNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sums each frame in an int, since several 16-bit samples added together can exceed 16 bits. A
// four-channel frame of 100, 200, 300 and 401 gives 1001 / 4 = 250; the division truncates toward
// zero.
std::vector<std::int16_t> mixDownToMono(const std::vector<std::int16_t>& in, int channels) {
    std::vector<std::int16_t> out(in.size() / std::size_t(channels));
    for (std::size_t f = 0; f < out.size(); ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += in[f * std::size_t(channels) + std::size_t(c)];
        out[f] = std::int16_t(sum / channels);
    }
    return out;
}
}  // namespace

AudioClip::AudioClip(std::string resourcePath, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : path_(std::move(resourcePath)),
      name_(fileNameOf(path_)),
      samples_(std::move(samples)),
      frames_(channels > 0 ? samples_.size() / std::size_t(channels) : 0),
      fileChannels_(channels),
      channels_(channels),
      sampleRate_(sampleRate),
      id_(gNextClipId++) {}

// One or two channels stay as they are and more become one, so a six-channel file gets channels_
// 1, while fileChannels_ stays 6 for decode() to read and mix by.
AudioClip::AudioClip(std::string resourcePath, std::filesystem::path file, std::size_t frames, int fileChannels,
                     int sampleRate)
    : path_(std::move(resourcePath)),
      name_(fileNameOf(path_)),
      file_(std::move(file)),
      frames_(frames),
      fileChannels_(fileChannels),
      channels_(std::min(fileChannels, kMaxMixerChannels) == fileChannels ? fileChannels : 1),
      sampleRate_(sampleRate),
      id_(gNextClipId++) {}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (!file_.empty()) decode();
    return samples_;
}

void AudioClip::decode() const {
    // The path is taken out and cleared before reading, so a file that fails is not tried again.
    // The explicit clear() matters because a moved-from path has no guaranteed content.
    const std::filesystem::path file = std::move(file_);
    file_.clear();
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    std::vector<std::int16_t> samples;
    // The file is opened a second time here, so its channel count must still match the header read
    // at load, or nothing is decoded.
    if (sf && info.channels == fileChannels_ && info.frames > 0) {
        samples.resize(std::size_t(info.frames) * std::size_t(info.channels));
        auto got = sf_readf_short(sf, samples.data(), info.frames);
        samples.resize(std::size_t(got > 0 ? got : 0) * std::size_t(info.channels));
    }
    if (sf) sf_close(sf);
    if (fileChannels_ > kMaxMixerChannels) samples = mixDownToMono(samples, fileChannels_);
    // Keep the length the header promised, so that voices end when they were told.
    const std::size_t wanted = frames_ * std::size_t(channels_);
    // Short data is padded and long data cut: with 1000 stereo frames promised and 900 read, 1800
    // samples grow to 2000 with zeros.
    if (samples.size() != wanted) {
        logOnce(LogLevel::Warning, fmt::format("audio: clip '{}' ({}) could not be decoded whole; the rest is silent",
                                               path_, file.string()));
        samples.resize(wanted, 0);
    }
    samples_ = std::move(samples);
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(const std::string& resourcePath, std::vector<std::int16_t> samples,
                                                  int channels, int sampleRate) {
    return std::make_shared<AudioClip>(Resources::normalize(resourcePath), std::move(samples), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::readFile(const std::filesystem::path& file, std::string resourcePath) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        logOnce(LogLevel::Warning, fmt::format("audio: cannot read clip '{}' ({}): {}", resourcePath, file.string(),
                                               sf_strerror(nullptr)));
        return nullptr;
    }
    sf_close(sf);
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
        logOnce(LogLevel::Warning, fmt::format("audio: clip '{}' ({}) holds no sound", resourcePath, file.string()));
        return nullptr;
    }
    // make_shared cannot reach this private constructor, hence the plain new.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(resourcePath), file, std::size_t(info.frames), info.channels, info.samplerate));
}

std::shared_ptr<const AudioClip> AudioClip::load(Resources& resources, std::string_view name) {
    return resources.load<AudioClip>(name, [&resources](const std::string& key) -> std::shared_ptr<AudioClip> {
        if (key.empty()) {
            logOnce(LogLevel::Warning, "audio: a clip was asked for with an empty name");
            return nullptr;
        }
        auto file = resources.find(key, kClipExtensions);
        if (file.empty()) {
            logOnce(LogLevel::Warning, fmt::format("audio: no clip '{}' (looked for .wav, .ogg and .flac under {})",
                                                   key, resources.root().string()));
            return nullptr;
        }
        return readFile(file, key);
    });
}

}  // namespace eng
