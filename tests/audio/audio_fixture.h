// A headless engine with the audio subsystem on the recording backend, over
// an asset folder of its own into which tests write the clips they play
// (sines made here with libsndfile), so nothing depends on the built assets.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "tests/support/test_engine.h"

#include <sndfile.h>

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace test {

// Writes a 16-bit sine into `file` (folders made as needed); false on failure.
inline bool writeSine(const std::filesystem::path& file, double seconds, double hertz = 440, int rate = 22050,
                      double amplitude = 0.5, int channels = 1, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) return false;
    auto frames = static_cast<sf_count_t>(std::lround(seconds * rate));
    std::vector<double> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (sf_count_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(f * channels + c)] =
                amplitude * std::sin(2 * std::numbers::pi * hertz * double(f) / rate);
    bool ok = sf_writef_double(sf, samples.data(), frames) == frames;
    sf_close(sf);
    return ok;
}

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        assets_ = std::filesystem::temp_directory_path() /
                  ("audio_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(assets_);
        EngineFixture::SetUp();
        if (!installsAudio()) return;
        auto backend = makeBackend();
        if (!backend) GTEST_SKIP() << skipReason;
        audio_ = &installAudio(engine(), std::move(backend),
                               eng::AudioOptions{eng::AudioBackendKind::Null, false, voiceLimit()});
        recorder_ = audio_->backendAs<eng::NullAudioBackend>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }
    eng::EngineConfig config() override {
        auto c = EngineFixture::config();
        c.assetDir = assets_;
        return c;
    }
    virtual int voiceLimit() const { return 32; }
    // False for tests that install the subsystem themselves.
    virtual bool installsAudio() const { return true; }
    // The recorder by default; none skips the test with `skipReason`.
    virtual std::unique_ptr<eng::AudioBackend> makeBackend() { return std::make_unique<eng::NullAudioBackend>(); }
    std::string skipReason;

    // A sine clip at sound/<name>.wav.
    void addClip(const std::string& name, double seconds, double hertz = 440) {
        ASSERT_TRUE(writeSine(assets_ / "sound" / (name + ".wav"), seconds, hertz)) << name;
    }

    eng::Audio& audio() { return *audio_; }
    eng::NullAudioBackend& recorder() {
        EXPECT_NE(recorder_, nullptr) << "this test runs on another backend";
        return *recorder_;
    }
    const std::filesystem::path& assets() const { return assets_; }

private:
    std::filesystem::path assets_;
    eng::Audio* audio_ = nullptr;
    eng::NullAudioBackend* recorder_ = nullptr;
};

}  // namespace test
