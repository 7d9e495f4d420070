// A level scene made of the level UI template, on a headless engine with
// the recording audio backend and a fresh launch of the game per test.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/services/scene_transition.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

#include <string>

namespace flowtest {

// The default scene for startLevel: two objects, each made from a template by its name.
inline constexpr const char* kLevelScene = R"({"objects": [{"template": "LEVEL_UI"}, {"template": "MUSIC"}]})";

class LevelFixture : public test::EngineFixture {
protected:
    // The game's singletons outlive a test's engine, so they are reset here to start each test
    // from a fresh state. The Null backend makes no sound but records what is played, and plays()
    // reads that record.
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        eng::installAudio(engine(), {.backend = eng::AudioBackendKind::Null, .voiceLimit = 64});
    }
    // The reverse of the set-up: the singletons refer to objects of the scene, so they let go
    // while the engine is still there.
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }

    // Loads the template level under a scene name and runs its first frame.
    void startLevel(const std::string& scene, const std::string& json = kLevelScene) {
        loadScene(json, scene);
        frames(1);
    }
    game::GameData& gd() { return game::GameData::getInstance(); }
    // Call startLevel first: the script is reached through GameData, which was reset in SetUp and
    // knows of one only after a level has loaded.
    game::MainScript& main() {
        game::MainScript* m = gd().main.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Looks among active objects first and then among hidden ones, so panels that are not open can
    // be reached. A wrong path fails the test and gives null, which the helpers below check before
    // going on.
    eng::GameObject* at(const std::string& path) {
        eng::GameObject* o = engine().findByPath(path);
        if (!o) o = engine().findIncludingInactive(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // An object that is itself active but sits under a hidden parent counts as not shown.
    bool shown(const std::string& path) {
        eng::GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    float localY(const std::string& path) {
        eng::GameObject* o = at(path);
        // A missing object gives a height far outside any layout, so comparisons made with it fail
        // as well.
        return o ? o->transform().localPosition().y : -1e9f;
    }
    std::string label(const std::string& path) {
        eng::GameObject* o = at(path);
        // The true lets the search take in inactive children, so labels in closed panels can be
        // read.
        auto* t = o ? o->getComponentInChildren<eng::ui::Text>(true) : nullptr;
        return t ? t->text : std::string("(no label)");
    }
    // Presses a button as a tap would.
    void press(const std::string& path) {
        eng::GameObject* o = at(path);
        auto* b = o ? o->getComponent<eng::ui::Button>() : nullptr;
        // ASSERT leaves only this helper, not the test that called it; the test goes on with the
        // failure recorded.
        ASSERT_NE(b, nullptr) << path << " is not a button";
        b->click();
    }
    // Counts the recorded plays of exactly this clip since SetUp, finished ones included. To check
    // a single action, compare the count before and after it.
    int plays(const std::string& clip) {
        auto* audio = engine().subsystem<eng::Audio>();
        int n = 0;
        for (auto& p : audio->backendAs<eng::NullAudioBackend>()->plays()) n += p.clip == clip ? 1 : 0;
        return n;
    }
    float timeScale() { return engine().time().timeScale; }
    eng::SceneTransition& transition() { return eng::SceneTransition::of(engine()); }
    // Gives -1 for a key that was never written, which tells it apart from a stored 0.
    int stored(const std::string& key) { return engine().store().getInt(key, -1); }
};

}  // namespace flowtest
