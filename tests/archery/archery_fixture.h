// The bow game's scene as it ships, on a headless engine with the canvas,
// the 3D world and the recording audio backend; helpers aim a finger at a
// place beside the bow and wait for the next arrow.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/archery/bow_and_arrow.h"
#include "game/archery/rotate_arrow.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

#include <string>

namespace archerytest {

class ArcheryFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        eng::ui::installUi(engine());
        eng::installAudio(engine(), {.backend = eng::AudioBackendKind::Null, .voiceLimit = 64});
        eng::installPhysics3D(engine());
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }

    // Loads the shipped scene and runs its first frame (the menu shows).
    void open(const std::string& language = "es") {
        ASSERT_TRUE(engine().locale().setLanguage(language));
        ASSERT_TRUE(engine().scenes().loadSceneNow("archery")) << (log.lines().empty() ? "" : log.lines().back());
        frames(1);
        ASSERT_NE(engine().findObjectOfType<game::bowAndArrow>(), nullptr);
    }
    // The menu's play button, pressed as a child would.
    void play() {
        tap("btnPlay");
        frames(1);
    }
    game::bowAndArrow& bow() { return *engine().findObjectOfType<game::bowAndArrow>(); }
    eng::GameObject* object(const std::string& path) {
        eng::GameObject* o = engine().findByPath(path);
        return o ? o : engine().findIncludingInactive(path);
    }
    bool shown(const std::string& canvas) { return object(canvas) && object(canvas)->activeInHierarchy(); }
    eng::GameObject* arrowOnBow() { return bow().arrow.get(); }
    eng::Rigidbody* arrowBody() { return arrowOnBow() ? arrowOnBow()->getComponent<eng::Rigidbody>() : nullptr; }

    // Where a point `offset` world units from the bow shows on screen.
    glm::vec2 besideBow(glm::vec2 offset) {
        const glm::vec3 at = bow().transform().position() + glm::vec3(offset, 0);
        return eng::Camera::main(engine())->worldToScreen(at);
    }
    // A finger put down `offset` from the bow, held a few frames, lifted.
    void shoot(glm::vec2 offset) {
        const glm::vec2 at = besideBow(offset);
        engine().input().touchDown(0, at);
        frames(3);
        engine().input().touchUp(0, at);
        frames(1);
    }
    // Steps until the bow holds a fresh arrow (or the game is over); false
    // when neither happens in time.
    bool waitForNextArrow(float maxSeconds = 6) {
        for (float t = 0; t < maxSeconds; t += test::kFrame) {
            frames(1);
            if (bow().gameState == game::bowAndArrow::GameStates::over) return true;
            if (arrowOnBow() && !arrowBody() && !bow().arrowShot) return true;
        }
        return false;
    }
    int logCount(const std::string& text) {
        int n = 0;
        for (const auto& l : log.lines()) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::string textOf(const std::string& path) {
        eng::GameObject* o = object(path);
        auto* t = o ? o->getComponent<eng::ui::Text>() : nullptr;
        EXPECT_NE(t, nullptr) << "no text at " << path;
        return t ? t->text : std::string();
    }
};

}  // namespace archerytest
