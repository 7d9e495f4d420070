// The real mixer rendering into memory: a sine written by the test is played
// through OpenAL's loopback device, and the rendered samples show that volume,
// pitch, roll-off and the listener's left and right come out as asked.
#include "engine/audio/audio_source.h"
#include "engine/audio/loopback_audio_backend.h"
#include "tests/audio/audio_fixture.h"

#include <cmath>

namespace {

constexpr int kRate = 44100;
constexpr double kToneHertz = 441;       // a whole number of samples per period
constexpr float kSettleSeconds = 0.05f;  // skipped before measuring
constexpr float kMeasureSeconds = 0.3f;

struct Channels {
    std::vector<float> left, right;
};

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

int zeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

class AudioLoopbackTest : public test::AudioFixture {
protected:
    std::unique_ptr<eng::AudioBackend> makeBackend() override {
        auto b = eng::LoopbackAudioBackend::open(kRate, &skipReason);
        if (!b) skipReason = "OpenAL loopback rendering is not available: " + skipReason;
        return b;
    }
    void SetUp() override {
        AudioFixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(test::writeSine(assets() / "sound" / "tone.wav", 1.0, kToneHertz, kRate, 0.5));
    }

    // Plays the tone through a source as configured, renders through the
    // engine's frames and returns what came out after the settling time.
    template <class Setup>
    Channels render(Setup setup) {
        auto* loopback = audio().backendAs<eng::LoopbackAudioBackend>();
        auto* o = make("tone");
        auto* s = o->addComponent<eng::AudioSource>();
        s->setClipName("sound\\tone");
        setup(*s);
        s->play();
        EXPECT_TRUE(s->isPlaying());
        loopback->clearCaptured();
        seconds(kSettleSeconds + kMeasureSeconds);
        engine().destroyImmediate(o);
        const auto& cap = loopback->captured();
        Channels out;
        std::size_t skip = std::size_t(kSettleSeconds * kRate);
        for (std::size_t f = skip; f + 1 < cap.size() / 2; ++f) {
            out.left.push_back(cap[2 * f]);
            out.right.push_back(cap[2 * f + 1]);
        }
        EXPECT_GE(out.left.size(), std::size_t(kMeasureSeconds * kRate * 0.95));
        return out;
    }
};

TEST_F(AudioLoopbackTest, HalfVolumeHalvesTheLevel) {
    auto full = render([](eng::AudioSource& s) { s.volume = 1; });
    auto half = render([](eng::AudioSource& s) { s.volume = 0.5f; });
    ASSERT_GT(rms(full.left), 0.05);
    EXPECT_NEAR(rms(half.left) / rms(full.left), 0.5, 0.02);
    EXPECT_NEAR(rms(half.right) / rms(full.right), 0.5, 0.02);
}

TEST_F(AudioLoopbackTest, DoublePitchDoublesTheFrequency) {
    auto normal = render([](eng::AudioSource& s) { s.pitch = 1; });
    auto doubled = render([](eng::AudioSource& s) { s.pitch = 2; });
    double seconds = double(normal.left.size()) / kRate;
    EXPECT_NEAR(zeroCrossings(normal.left) / (2 * seconds), kToneHertz, 5);
    EXPECT_NEAR(double(zeroCrossings(doubled.left)) / zeroCrossings(normal.left), 2.0, 0.03);
}

TEST_F(AudioLoopbackTest, RolloffAndPanningReachTheOutput) {
    // The main camera at (0, 0, -10) looks along +z with +x on its right.
    auto ahead = [](float distance) {
        return [distance](eng::AudioSource& s) {
            s.spatialBlend = 1;
            s.minDistance = 1;
            s.maxDistance = 9;
            s.transform().setPosition(glm::vec3(0, 0, -10 + distance));
        };
    };
    auto near = render(ahead(0.5f));
    auto mid = render(ahead(5));
    ASSERT_GT(rms(near.left), 0.05);
    EXPECT_NEAR(rms(mid.left) / rms(near.left), 0.5, 0.03);

    auto right = render([](eng::AudioSource& s) {
        s.spatialBlend = 1;
        s.minDistance = 10;
        s.transform().setPosition(glm::vec3(3, 0, -10));
    });
    EXPECT_GT(rms(right.right), 2 * rms(right.left));
}

}  // namespace
