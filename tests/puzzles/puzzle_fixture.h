// The puzzle scenes as the game ships them, on a headless engine with 3D
// physics, gestures and the recording audio backend: a fresh launch per
// test, the level opened and its instructions closed, gestures handed to
// the controllers as the gesture service would.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/gestures/gestures_events.h"
#include "engine/gestures/install_gestures.h"
#include "engine/physics3d/physics3d.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

#include <string>

namespace puzzletest {

class PuzzleFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        eng::installAudio(engine(), {.backend = eng::AudioBackendKind::Null, .voiceLimit = 64});
        eng::installPhysics3D(engine());
        eng::installGestures(engine());
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }

    // Loads the shipped scene and runs its first frame; the instruction
    // panel stays up unless closed.
    void open(const std::string& scene, bool closeInstructions = true) {
        ASSERT_TRUE(engine().scenes().loadSceneNow(scene)) << scene;
        frames(1);
        ASSERT_NE(gd().main.get(), nullptr) << scene << " has no level controller";
        if (closeInstructions) closeInstructionPanel();
    }
    void closeInstructionPanel() {
        gd().main->closeConsigna();
        frames(1);
    }
    template <class T>
    T& controller() {
        T* c = engine().findObjectOfType<T>(true);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    eng::GameObject* at(const std::string& path) {
        eng::GameObject* o = engine().findByPath(path);
        if (!o) o = engine().findIncludingInactive(path);
        return o;
    }
    static eng::TapEvent tapOn(eng::GameObject* o) {
        eng::TapEvent e;
        e.selection = o;
        return e;
    }
    game::GameData& gd() { return game::GameData::getInstance(); }
    // gameWin locks at once and registers the win a second later.
    bool winStarted() { return log.contains("game won!"); }
    bool failed() { return gd().isFail; }
    int plays(const std::string& clip) {
        auto* audio = engine().subsystem<eng::Audio>();
        int n = 0;
        for (auto& p : audio->backendAs<eng::NullAudioBackend>()->plays()) n += p.clip == clip ? 1 : 0;
        return n;
    }
};

}  // namespace puzzletest
