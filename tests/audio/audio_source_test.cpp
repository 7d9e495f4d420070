// Audio sources on the recording backend: what plays with which parameters,
// roll-off from the listener, the voice limit, missing clips, sources that
// stop with their object, and clips that end on time.
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "tests/audio/audio_fixture.h"

namespace {

// Plays sources on the recording backend and reads back what reached it: the plays and stops in
// order, and the current parameters of a voice. Two voice counts matter, the subsystem's own and
// the recorder's, and tests that compare both show that they stay in step. Parameters follow the
// source, its object and the listener when a frame runs, so tests change a field, run a frame and
// then look. Most expected values follow from the lengths of the two clips made in SetUp().
class AudioSourceTest : public test::AudioFixture {
protected:
    // The base class makes the asset folder and the engine, so the clips can be written only after
    // it. The timing tests depend on "pop" lasting 0.5 s.
    void SetUp() override {
        AudioFixture::SetUp();
        addClip("pop", 0.5);
        addClip("bgmusic", 2.0);
    }
    // Nothing sounds yet when this returns: the caller sets volume, distances and looping first
    // and then calls play(), so one call makes one recorded play.
    eng::AudioSource* source(const std::string& name, const std::string& clip, glm::vec3 at = glm::vec3(0)) {
        auto* o = make(name);
        o->transform().setPosition(at);
        auto* s = o->addComponent<eng::AudioSource>();
        s->setClipName(clip);
        return s;
    }
};

TEST_F(AudioSourceTest, SceneSourcesPlayOnAwakeWithTheirParameters) {
    loadScene(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "sound\\bgmusic",
            "volume": 0.2, "loop": true}]},
        {"name": "Pop", "position": [3, 0, 4], "components": [{"type": "AudioSource", "clip": "sound\\pop",
            "volume": 0.7, "pitch": 1.5, "spatialBlend": 1, "minDistance": 20, "maxDistance": 30}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sound\\pop", "playOnAwake": false}]}
    ]})");
    const auto& plays = recorder().plays();
    // Two plays for three sources, because "Quiet" turns playOnAwake off.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "bgmusic");
    EXPECT_EQ(plays[0].path, "sound/bgmusic");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FALSE(plays[0].spatial);
    EXPECT_EQ(plays[1].clip, "pop");
    EXPECT_FLOAT_EQ(plays[1].volume, 0.7f);
    EXPECT_FLOAT_EQ(plays[1].gain, 0.7f);  // well inside its minimum distance
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
    EXPECT_FALSE(plays[1].loop);
    EXPECT_TRUE(plays[1].spatial);
    EXPECT_EQ(plays[1].position, glm::vec3(3, 0, 4));

    // Operations by name reach the source too.
    EXPECT_EQ(engine().find("Quiet")->sendMessage("Play"), 1);
    EXPECT_EQ(recorder().plays().size(), 3u);
    EXPECT_TRUE(engine().find("Quiet")->getComponent<eng::AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, LinearRolloffFromTheMainCamera) {
    struct Case {
        float distance;
        float gain;
    };
    // Volume 0.8, full inside 2, silent from 10.
    const Case cases[] = {{0, 0.8f}, {1, 0.8f}, {2, 0.8f}, {4, 0.6f}, {6, 0.4f}, {10, 0}, {25, 0}};
    engine().mainView().position = glm::vec3(5, 1, -10);
    for (const auto& c : cases) {
        // Forgets the plays of the case before, so that plays()[0] belongs to this one.
        recorder().clear();
        auto* s = source("s", "sound\\bgmusic", engine().mainView().position + glm::vec3(0, 0, c.distance));
        s->volume = 0.8f;
        s->spatialBlend = 1;
        s->minDistance = 2;
        s->maxDistance = 10;
        s->loop = true;
        s->play();
        frames(1);
        ASSERT_EQ(recorder().plays().size(), 1u);
        auto* v = recorder().voice(recorder().plays()[0].voice);
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(v->params.gain, c.gain, 1e-5) << "at " << c.distance;
        // The volume stays as set; roll-off shows in the gain alone.
        EXPECT_FLOAT_EQ(v->params.volume, 0.8f);
        // The looping clip would go on into the next case if its object stayed.
        engine().destroyImmediate(&s->gameObject());
    }
}

TEST_F(AudioSourceTest, VoicesFollowTheirObjectAndAListenerReplacesTheCamera) {
    auto* ear = make("Ear");
    ear->addComponent<eng::AudioListener>();
    auto* s = source("s", "sound\\bgmusic", glm::vec3(1, 0, 0));
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->maxDistance = 11;
    s->loop = true;
    s->play();
    frames(1);
    // The pointer is kept over the coming frames, so every later check reads the live parameters
    // of this same voice.
    auto* v = recorder().voice(recorder().plays()[0].voice);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(recorder().listenerPosition(), glm::vec3(0));
    // At distance 1, exactly the minimum, the source is still at full gain.
    EXPECT_FLOAT_EQ(v->params.gain, 1.0f);
    s->transform().setPosition(glm::vec3(0, 6, 0));
    frames(1);
    EXPECT_EQ(v->params.position, glm::vec3(0, 6, 0));
    // Six units away the gain is (11 - 6) / (11 - 1) = 0.5.
    EXPECT_NEAR(v->params.gain, 0.5f, 1e-5);
    // A 2D source is as loud anywhere; a muted one is silent but goes on.
    s->spatialBlend = 0;
    frames(1);
    EXPECT_FLOAT_EQ(v->params.gain, 1.0f);
    s->mute = true;
    frames(1);
    EXPECT_FLOAT_EQ(v->params.gain, 0.0f);
    EXPECT_TRUE(s->isPlaying());
    // Without the listener, the camera hears again.
    engine().destroyImmediate(ear);
    frames(1);
    EXPECT_EQ(recorder().listenerPosition(), engine().mainView().position);
}

// Keeps the two clips of AudioSourceTest but allows four voices, few enough for a test to fill
// them one by one.
class AudioVoiceLimitTest : public AudioSourceTest {
protected:
    int voiceLimit() const override { return 4; }
};

TEST_F(AudioVoiceLimitTest, TheLeastImportantThenTheOldestVoiceMakesRoom) {
    // The clips loop and no frames run, so a voice can stop here only by being pushed out. A
    // higher priority number means less important.
    auto start = [&](const std::string& name, int priority) {
        auto* s = source(name, "sound\\bgmusic");
        s->priority = priority;
        s->loop = true;
        s->play();
        return s;
    };
    auto* a = start("a", 128);
    auto* b = start("b", 250);
    auto* c = start("c", 128);
    start("d", 128);
    EXPECT_EQ(audio().voiceCount(), 4u);

    start("e", 128);  // b is the least important
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(a->isPlaying());
    start("f", 128);  // all equal now: the oldest, a
    EXPECT_FALSE(a->isPlaying());
    auto* g = start("g", 200);  // less important than every voice: refused
    EXPECT_FALSE(g->isPlaying());
    // The voices left are c, d, e and f, all at 128. With priority 0, h outranks them, and c goes
    // as the oldest.
    auto* h = start("h", 0);
    EXPECT_TRUE(h->isPlaying());
    EXPECT_FALSE(c->isPlaying());

    EXPECT_EQ(audio().voiceCount(), 4u);
    EXPECT_EQ(recorder().voiceCount(), 4u);
    // The three stops are b, a and c. The seven plays below are the eight sources without g.
    EXPECT_EQ(recorder().stops().size(), 3u);
    EXPECT_EQ(recorder().plays().size(), 7u);  // g never reached the backend
}

TEST_F(AudioSourceTest, MissingClipIsLoggedOnceAndNothingPlays) {
    log.clear();
    auto* s1 = source("a", "sound\\nothere");
    auto* s2 = source("b", "sound\\nothere");
    s1->play();
    s1->play();
    s2->play();
    // An id of 0 means that no voice was started.
    EXPECT_EQ(audio().playClipAtPoint("sound\\nothere", glm::vec3(0)), 0u);
    frames(2);
    EXPECT_TRUE(recorder().plays().empty());
    EXPECT_FALSE(s1->isPlaying());
    // Three calls to play() and one to playClipAtPoint() fail on the same name, yet the log holds
    // one line, under the normalized spelling.
    EXPECT_EQ(log.count("sound/nothere"), 1u);
}

TEST_F(AudioSourceTest, DestroyingOrDeactivatingStopsTheSource) {
    auto* s = source("music", "sound\\bgmusic");
    s->loop = true;
    s->play();
    auto id = recorder().plays().back().voice;

    s->gameObject().setActive(false);
    // Deactivating stops the voice at once, before any frame runs.
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(recorder().stops().size(), 1u);
    EXPECT_EQ(recorder().stops()[0].voice, id);
    // Active again, playOnAwake plays it again.
    s->gameObject().setActive(true);
    EXPECT_TRUE(s->isPlaying());
    // The return is a new play with its own record, not the old voice resumed.
    EXPECT_EQ(recorder().plays().size(), 2u);

    auto* other = source("pop", "sound\\pop");
    other->loop = true;
    other->play();
    engine().destroy(&other->gameObject());
    engine().destroy(s);  // the component alone
    // destroy() waits for the frame, unlike destroyImmediate(). Two more voices end here, one with
    // its whole object and one with just its component, which makes three stops with the earlier
    // one.
    frames(1);
    EXPECT_EQ(recorder().stops().size(), 3u);
    EXPECT_EQ(audio().voiceCount(), 0u);
    EXPECT_EQ(recorder().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, IsPlayingTurnsFalseWhenTheClipEnds) {
    struct Case {
        float pitch;
        float endsAfter;  // seconds of a 0.5 s clip
    };
    // A clip lasts its length divided by the pitch: 0.5 / 2 = 0.25 s and 0.5 / 0.5 = 1 s.
    for (const Case& c : {Case{1, 0.5f}, Case{2, 0.25f}, Case{0.5f, 1.0f}}) {
        auto* s = source("pop", "sound\\pop");
        s->pitch = c.pitch;
        s->play();
        seconds(c.endsAfter - 0.1f);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        // time() counts seconds of the clip, not of the game: at pitch 2, 0.15 s of play has
        // covered 0.3 s of the clip.
        EXPECT_NEAR(s->time(), (c.endsAfter - 0.1f) * c.pitch, 0.02) << "pitch " << c.pitch;
        // From 0.1 s before the end to 0.05 s after it, which leaves room for whole frames.
        seconds(0.15f);
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
        EXPECT_EQ(audio().voiceCount(), 0u);
        engine().destroyImmediate(&s->gameObject());
    }
}

TEST_F(AudioSourceTest, LoopingPausingAndOneOffVoices) {
    auto* s = source("loop", "sound\\pop");
    s->loop = true;
    s->play();
    seconds(1.2f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, 0.02);  // wrapped twice

    s->pause();
    EXPECT_FALSE(s->isPlaying());
    seconds(0.3f);
    // The position holds while paused, and unPause() goes on from it: 0.2 + 0.1 = 0.3.
    EXPECT_NEAR(s->time(), 0.2, 0.02);
    s->unPause();
    seconds(0.1f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3, 0.02);

    // A clip at a point plays placed in the world and frees itself.
    auto id = audio().playClipAtPoint("sound\\pop", glm::vec3(2, 0, 0), 0.5f);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(recorder().plays().back().spatial);
    EXPECT_FLOAT_EQ(recorder().plays().back().volume, 0.5f);
    EXPECT_EQ(audio().voiceCount(), 2u);
    // Longer than the 0.5 s clip, so the one-off voice has ended and the looping source's voice is
    // the one left.
    seconds(0.6f);
    EXPECT_FALSE(audio().isPlaying(id));
    EXPECT_EQ(audio().voiceCount(), 1u);

    // Another clip on the source stops the one it was playing.
    auto* other = source("other", "sound\\pop");
    other->loop = true;
    other->play();
    other->setClipName("sound\\bgmusic");
    EXPECT_FALSE(other->isPlaying());
    engine().destroyImmediate(&other->gameObject());

    // A one-shot on a source sounds beside its clip and stops with it.
    s->playOneShot(audio().clip("sound\\bgmusic"), 0.5f);
    EXPECT_EQ(audio().voiceCount(), 2u);
    // The one-shot does not loop although its source does.
    EXPECT_FALSE(recorder().plays().back().loop);
    s->stop();
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, WithoutTheSubsystemSourcesStaySilent) {
    // A second engine on the same configuration, without installAudio(). The fixture's engine has
    // audio, but this source belongs to `bare` and cannot reach it.
    eng::Engine bare(config());
    auto* o = bare.createObject("o");
    auto* s = o->addComponent<eng::AudioSource>();
    s->setClipName("sound\\pop");
    // play() must do no more than log here, with isPlaying() and time() still usable and giving
    // false and 0.
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(log.contains("audio: not installed"));
}

}  // namespace
