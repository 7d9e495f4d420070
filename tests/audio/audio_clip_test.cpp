// Clips by resource name: the game's backslash spelling, the extensions
// tried, the cache, what a clip knows of itself, and missing or broken files.
#include "engine/audio/audio_clip.h"
#include "engine/core/resources.h"
#include "tests/audio/audio_fixture.h"

#include <fstream>

namespace {

using AudioClipTest = test::AudioFixture;

// Writes small sound files into the fixture's asset folder and asks the audio subsystem for them
// by resource name. The tests follow a clip from lookup through the header to the decoded samples,
// and check the log when a step fails. Files must be written before the first request for their
// name, since both found clips and failures are remembered.
TEST_F(AudioClipTest, LoadsByGameNameWithEachExtension) {
    struct Case {
        const char* file;
        int format;
        const char* name;
    };
    const Case cases[] = {
        {"sound/pop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "sound\\pop"},
        {"sound/va/lumo/title_1.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "sound\\va\\lumo\\title_1"},
        {"sound/wind.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "sound/wind"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(test::writeSine(assets() / c.file, 0.25, 440, 22050, 0.5, 2, c.format)) << c.file;
        auto clip = audio().clip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->path(), eng::Resources::normalize(c.name));
        EXPECT_EQ(clip->channels(), 2) << c.name;
        EXPECT_EQ(clip->sampleRate(), 22050) << c.name;
        // 0.25 s at 22050 Hz is 5512.5 frames, and rounding to a whole frame moves the length by
        // far less than the tolerance.
        EXPECT_NEAR(clip->length(), 0.25, 1e-3) << c.name;
    }
    EXPECT_EQ(audio().clip("sound\\va\\lumo\\title_1")->name(), "title_1");
}

TEST_F(AudioClipTest, IsCachedUnderEitherSpelling) {
    addClip("pop", 0.1);
    auto a = audio().clip("sound\\pop");
    auto b = audio().clip("sound/pop");
    ASSERT_NE(a, nullptr);
    // Equal pointers prove one shared clip, not two loaded alike.
    EXPECT_EQ(a.get(), b.get());
}

TEST_F(AudioClipTest, MissingOrBrokenClipGivesNoneAndOneLogLine) {
    std::filesystem::create_directories(assets() / "sound");
    std::ofstream(assets() / "sound" / "broken.wav") << "this is not a sound file";
    for (const char* name : {"sound\\nothere", "sound\\broken"}) {
        log.clear();
        EXPECT_EQ(audio().clip(name), nullptr) << name;
        // The repeated request must give null again without adding a second log line.
        EXPECT_EQ(audio().clip(name), nullptr) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].find(eng::Resources::normalize(name)), std::string::npos) << log.lines()[0];
    }
}

TEST_F(AudioClipTest, MoreThanTwoChannelsAreMixedToMono) {
    ASSERT_TRUE(test::writeSine(assets() / "sound" / "surround.wav", 0.1, 440, 22050, 0.5, 6));
    auto clip = audio().clip("sound\\surround");
    ASSERT_NE(clip, nullptr);
    // Six channels become one, so the sample count equals the frame count: 0.1 * 22050 = 2205.
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frames(), 2205u);
    EXPECT_EQ(clip->samples().size(), 2205u);
}

// Loading reads the header alone; the samples come whole when first asked for,
// and a file cut short after loading still gives the promised length, in silence.
TEST_F(AudioClipTest, SamplesAreDecodedWhenFirstAskedForAndKeepTheirLength) {
    const auto file = assets() / "sound" / "late.wav";
    ASSERT_TRUE(test::writeSine(file, 0.2, 440, 22050, 0.5, 2));
    auto clip = audio().clip("sound\\late");
    ASSERT_NE(clip, nullptr);
    // This has to come before samples(), which triggers the decoding. The frame count is known
    // already, from the header: 0.2 * 22050 = 4410.
    EXPECT_FALSE(clip->decoded());
    EXPECT_EQ(clip->frames(), 4410u);
    // Samples are interleaved, so two channels give 8820 values.
    EXPECT_EQ(clip->samples().size(), 4410u * 2);
    EXPECT_TRUE(clip->decoded());

    ASSERT_TRUE(test::writeSine(assets() / "sound" / "cut.wav", 0.2, 440, 22050, 0.5, 2));
    auto cut = audio().clip("sound\\cut");
    ASSERT_NE(cut, nullptr);
    // The sound data is 4410 * 2 channels * 2 bytes = 17640 bytes, so 2000 leaves just the
    // beginning. The cut comes after clip() has read the header, which still promises 4410 frames.
    std::filesystem::resize_file(assets() / "sound" / "cut.wav", 2000);
    EXPECT_EQ(cut->samples().size(), 4410u * 2);
    EXPECT_TRUE(log.contains("could not be decoded whole")) << "a short file goes unnoticed";
}

}  // namespace
