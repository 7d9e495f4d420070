// The sound service and its pool: music and effect rules, recycling, the
// single-pool rule and the back key, heard through the recording backend.
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/music_script.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

namespace {

// Sends music and effect requests through GameManager and checks them at three places: the sources
// it hands back or tracks, the pool held by musicScript, and the plays noted by the null audio
// backend. The pool comes from this scene, so a test without it has to destroy the "music" object.
// Volumes, mute flags and the recycling of old sources are checked without a sound device. The
// back key tests at the end reuse the same set-up for moving between menus.
constexpr const char* kSceneWithMusic = R"({"objects": [
    {"name": "music", "components": [{"type": "musicScript"}]},
    {"name": "origin"}]})";

class SoundService : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        // Audio is installed before the scene with the pool is loaded. The limit of 64 voices lies
        // well above the 31 effects that the recycling test starts.
        eng::installAudio(engine(), {.backend = eng::AudioBackendKind::Null, .voiceLimit = 64});
        loadScene(kSceneWithMusic, "level2");
        // Gives the pool a frame to start before the manager is initialised.
        frames(1);
        gm().init();
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }
    game::GameManager& gm() { return game::GameManager::getInstance(); }
    // Dereferences without a check, which relies on SetUp having installed the null backend.
    eng::NullAudioBackend& backend() { return *engine().subsystem<eng::Audio>()->backendAs<eng::NullAudioBackend>(); }
    // Counts starts, not sounds still playing: a clip that is restarted counts twice, and stopping
    // it takes nothing away.
    int playsOf(const std::string& clip) {
        int n = 0;
        for (auto& p : backend().plays()) n += p.clip == clip ? 1 : 0;
        return n;
    }
};

TEST_F(SoundService, MusicPlaysOnceUnlessForcedAndRestartsItsOwnSource) {
    gm().playMusic("bgmusic", false);
    // Same clip, not forced: the request is dropped, so the count stays at 1.
    gm().playMusic("bgmusic", false);
    EXPECT_EQ(playsOf("bgmusic"), 1);
    ASSERT_TRUE(gm().bgMusic);
    EXPECT_FLOAT_EQ(gm().bgMusic->volume, 0.2f);
    EXPECT_TRUE(gm().bgMusic->loop);
    auto* first = gm().bgMusic.get();
    gm().playMusic("bgmusic", true);
    EXPECT_EQ(playsOf("bgmusic"), 2);
    EXPECT_EQ(gm().bgMusic.get(), first);  // found by clip name, never doubled
    EXPECT_EQ(gm().musicName, "bgmusic");
    gm().stopBGMusic();
    EXPECT_EQ(gm().musicName, "");
    EXPECT_FALSE(first->isPlaying());
}

TEST_F(SoundService, MutedMusicLoadsAndLogsButPlaysNothing) {
    // 1 means muted here, whatever the name suggests.
    game::GameData::getInstance().isSoundOn = 1;
    gm().playMusic("bgmusic", false);
    EXPECT_EQ(playsOf("bgmusic"), 0);
    EXPECT_TRUE(log.contains("music: bgmusic"));
}

TEST_F(SoundService, OnlyTheFirstSourceOfAnEffectIsTracked) {
    auto* a = gm().playSfx("pop");
    auto* b = gm().playSfx("pop");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(playsOf("pop"), 2);
    // Both calls started a sound, but the list keeps one entry per clip name, the source of the
    // first call.
    ASSERT_EQ(gm().currentSFX.size(), 1u);
    EXPECT_EQ(gm().currentSFX[0].get(), a);
    EXPECT_TRUE(gm().isPlayingSfx("pop"));
    // Despite its name this stops effects too, chosen by clip name.
    gm().stopMusic("pop");
    EXPECT_FALSE(gm().isPlayingSfx("pop"));
    gm().playSfx("walk");
    EXPECT_TRUE(gm().cWalk);
    gm().stopAllSFX();
    EXPECT_TRUE(gm().currentSFX.empty());
    EXPECT_FALSE(gm().isPlayingSfx("walk"));
}

TEST_F(SoundService, EffectVolumeFallsWithDistanceFromThePlayer) {
    auto* origin = engine().find("origin");
    auto* player = make("player");
    gm().player = player;
    struct Case {
        float distance;
        float volume;
    };
    // The expected volume is 1 / distance, capped at 1: 4 m gives 0.25 and 10 m gives 0.1, while
    // 0.5 m would give 2 and is held at 1. The player is never moved, so x alone is the distance.
    for (Case c : {Case{4, 0.25f}, Case{0.5f, 1}, Case{1, 1}, Case{10, 0.1f}}) {
        origin->transform().setPosition({c.distance, 0, 0});
        auto* s = gm().playSfx("pop", 1, 1, &origin->transform());
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->volume, c.volume) << "at " << c.distance;
    }
}

TEST_F(SoundService, MissingClipsMissingPoolAndMutedEffectsPlayNothing) {
    EXPECT_EQ(gm().playSfx("no_such_sound"), nullptr);
    game::GameData::getInstance().isSfxOn = 1;
    EXPECT_EQ(gm().playSfx("pop"), nullptr);
    // Effects are switched on again so that the next null comes from the missing pool and not from
    // the mute.
    game::GameData::getInstance().isSfxOn = 0;
    engine().destroy(engine().find("music"));
    frames(1);
    EXPECT_EQ(gm().playSfx("pop"), nullptr);
    // These two return nothing to check; they have to get through without a pool and leave the
    // record of plays empty.
    gm().playMusic("bgmusic", true);
    gm().stopMusic("");
    EXPECT_TRUE(backend().plays().empty());
}

TEST_F(SoundService, ThirtyOneEffectsLeaveSixteenAfterTheNextCheck) {
    for (int i = 0; i < 31; ++i) gm().playSfx("pop");
    auto* pool = game::musicScript::instance();
    ASSERT_NE(pool, nullptr);
    // No frame has run since the loop, so the pool has not yet had a chance to trim itself.
    EXPECT_EQ(pool->asgroups().size(), 31u);
    seconds(0.15f);
    EXPECT_EQ(pool->asgroups().size(), 16u);
    // The 15 dropped sources must also be gone from the object as components, not just from the
    // pool's list.
    EXPECT_EQ(engine().find("music")->getComponents<eng::AudioSource>().size(), 16u);
}

TEST_F(SoundService, ASecondPoolWarnsAndRemovesItself) {
    auto* first = game::musicScript::instance();
    ASSERT_NE(first, nullptr);
    // The first pool outlives the change of scene, so the one in the new scene is the second.
    loadScene(kSceneWithMusic, "level3");
    frames(1);
    EXPECT_TRUE(log.contains("There is already an instance of musicScript created (music). Destroying new one."));
    EXPECT_EQ(game::musicScript::instance(), first);
    EXPECT_EQ(engine().findAllWithTag("Untagged").size(), 2u);  // the first pool and the new "origin"
}

struct BackKeyCase {
    const char* scene;
    const char* next;  // empty: stays
};

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second test base.
class BackKey : public SoundService, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, LeadsUpTheMenus) {
    loadScene(R"({"objects": [{"name": "here"}]})", GetParam().scene);
    // A paused game: the key has to work with the time scale at 0.
    engine().time().timeScale = 0;
    std::string requested;
    // Subscribed after the scene above was loaded, so only a load caused by the key is noted. The
    // callback writes to a local, hence the unsubscribe before the test ends.
    int id = engine().scenes().subscribeLoaded([&](const std::string& s) { requested = s; });
    engine().input().keyDown("Escape");
    frames(1);
    engine().scenes().unsubscribeLoaded(id);
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1);  // the pause ends either way
    // With no load the string stays empty, which matches the empty next of the scenes that stay.
    EXPECT_EQ(requested, GetParam().next);
    EXPECT_EQ(engine().scenes().activeSceneName(),
              std::string(GetParam().next).empty() ? std::string(GetParam().scene) : std::string(GetParam().next));
}

// The scene name becomes part of the test name, so it has to be unique in this list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, BackKey,
                         ::testing::Values(BackKeyCase{"level2", "LevelMenu"}, BackKeyCase{"LevelMenu", "MainMenu"},
                                           BackKeyCase{"tutorial", ""}, BackKeyCase{"MainMenu", ""}),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
