// A headless game for the menu tests: the renderer (for its quality
// switch), the canvas, the recording audio backend and a fresh launch of
// the game's singletons; helpers load the real menu scenes and count sounds.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/render/components/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

#include <string>

namespace menus {

class MenuFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        game::Singletons::reset();
        if (withRenderer()) {
            eng::RenderConfig c;
            c.headless = true;
            c.drawOnDemand = true;  // frames are drawn only where a test looks at them
            c.assetFolder = GAME_ASSET_DIR;
            render = &eng::installRendering(engine(), c);
        }
        eng::ui::installUi(engine());
        eng::installAudio(engine(), {.backend = eng::AudioBackendKind::Null, .voiceLimit = 64});
    }
    void TearDown() override {
        game::Singletons::reset();
        test::EngineFixture::TearDown();
    }
    // Loads a scene of the game and runs its first frame.
    void open(const std::string& scene) {
        ASSERT_TRUE(engine().scenes().loadSceneNow(scene)) << (log.lines().empty() ? "" : log.lines().back());
        frames(1);
    }
    // Loads a scene and waits out its fade in, so that taps reach the buttons.
    void openAndSettle(const std::string& scene, float fadeSeconds) {
        open(scene);
        seconds(fadeSeconds + 0.1f);
    }
    int playsOf(const std::string& clip) {
        auto* backend = engine().subsystem<eng::Audio>()->backendAs<eng::NullAudioBackend>();
        int n = 0;
        for (auto& p : backend->plays()) n += p.clip == clip ? 1 : 0;
        return n;
    }
    eng::GameObject* object(const std::string& name) {
        eng::GameObject* o = engine().findIncludingInactive(name);
        if (!o) o = engine().findByPath(name);
        EXPECT_NE(o, nullptr) << "no object named " << name;
        return o;
    }
    const std::string& scene() { return engine().scenes().activeSceneName(); }
    // A finger held on a named object for `secs`, then lifted (an adult
    // through a parental gate).
    void hold(const std::string& name, float secs) {
        const glm::vec2 at = screenPointOf(name);
        engine().input().touchDown(0, at);
        seconds(secs);
        engine().input().touchUp(0, at);
        frames(1);
    }

    // Drawing every frame is slow on a software rasteriser: only the tests
    // of the quality switch ask for the renderer.
    virtual bool withRenderer() const { return false; }
    eng::RenderSystem* render = nullptr;
};

}  // namespace menus
