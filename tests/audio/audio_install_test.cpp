// Choosing the backend: the default device (a silent one under the tests'
// ALSOFT_DRIVERS=null), --no-audio, and installing twice.
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "tests/audio/audio_fixture.h"

namespace {

// Calls installAudio() by hand, with the fixture's automatic installation turned off, to see which
// backend is chosen and what is logged. The tests must hold on machines with and without a sound
// device, so the default device test accepts either outcome as long as the log agrees with it.
class AudioInstallTest : public test::AudioFixture {
protected:
    bool installsAudio() const override { return false; }
};

TEST_F(AudioInstallTest, DeviceOrNoAudioEachSayOneLine) {
    struct Case {
        eng::AudioOptions options;
        const char* line;
    };
    // The flag in the first case wins over the Device kind: the backend is still the null one,
    // with a log line to say so. Asking for the null backend directly logs nothing.
    const Case cases[] = {
        {eng::AudioOptions{eng::AudioBackendKind::Device, true}, "audio: off (--no-audio)"},
        {eng::AudioOptions{eng::AudioBackendKind::Null, false}, nullptr},
    };
    for (const auto& c : cases) {
        eng::Engine e(config());
        // Cleared after the engine is built, so that just the lines from installing are counted.
        log.clear();
        auto& audio = eng::installAudio(e, c.options);
        EXPECT_EQ(audio.backend().name(), "null");
        if (c.line) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(c.line)) << log.lines()[0];
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(AudioInstallTest, TheDefaultDevicePlaysOrTheGameGoesOnSilently) {
    addClip("tone", 0.3);
    auto& audio = eng::installAudio(engine());
    ASSERT_EQ(log.count("audio: "), 1u);
    auto* o = make("tone");
    auto* s = o->addComponent<eng::AudioSource>();
    s->setClipName("sound\\tone");
    s->play();
    if (audio.backend().name() == "null") {
        EXPECT_TRUE(log.contains("the game goes on silently"));
    } else {
        EXPECT_EQ(audio.backend().name(), "openal");
        EXPECT_TRUE(log.contains("audio: playing on"));
        EXPECT_TRUE(s->isPlaying());
    }
    frames(2);
    engine().destroyImmediate(o);
    // destroyImmediate() frees the voice at once, with no further frame needed.
    EXPECT_EQ(audio.voiceCount(), 0u);

    // A second install keeps the first.
    EXPECT_EQ(&eng::installAudio(engine(), eng::AudioOptions{eng::AudioBackendKind::Null}), &audio);
}

}  // namespace
