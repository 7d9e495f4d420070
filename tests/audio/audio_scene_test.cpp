// The audio sample scene runs headless on the recording backend: missing
// clips only log, present ones play, and the conductor says what it played.
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/samples/audio_demo.h"
#include "tests/support/test_engine.h"

namespace {

using AudioSceneTest = test::EngineFixture;

TEST_F(AudioSceneTest, SampleSceneRunsOnTheNullBackend) {
    std::vector<std::string> errors;
    int sink = eng::Log::get().addSink([&](eng::LogLevel level, std::string_view line) {
        if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
    auto& audio = eng::installAudio(engine(), eng::AudioOptions{eng::AudioBackendKind::Null});
    auto* recorder = audio.backendAs<eng::NullAudioBackend>();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(engine().scenes().loadSceneNow("samples/audio"));
    seconds(12);
    auto* demo = engine().findObjectOfType<eng::AudioDemo>();
    ASSERT_NE(demo, nullptr);
    eng::Log::get().removeSink(sink);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GE(log.count("audio demo:"), 6u);
    // Whatever clips were built played: each play the demo logged reached the backend.
    std::size_t music = 0;
    for (const auto& p : recorder->plays()) music += p.clip == "bgmusic" && p.loop;
    EXPECT_EQ(recorder->plays().size(), std::size_t(demo->played()) + music);
}

}  // namespace
