// A small world level for the buttons: the level UI (so there is a running
// level and its instruction panel), a world controller, the general with
// his skeleton as the level's character, and whatever buttons a test adds.
// A fresh launch per test, with the recording audio backend.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/flow/main_script.h"
#include "game/player/move_to_click_input.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"
#include "game/world/button_effect.h"
#include "game/world/level1.h"
#include "tests/support/test_engine.h"

#include <string>

namespace worldtest {

// The level UI whose character is the general, a controller and the general.
inline std::string buttonScene(const std::string& extraObjects = "") {
    return R"({"objects": [
      {"template": "LEVEL_UI", "overrides": {"": {"components":
          {"MainScript": {"skeletonAnimation": "@zorv:SkeletonAnimation"}}}}},
      {"template": "MUSIC"},
      {"name": "level", "components": [{"type": "Level1"}]},
      {"name": "zorv", "components": [{"type": "SkeletonAnimation", "skeletonName": "general",
                                       "animationName": "idle"}]})" +
           extraObjects + "]}";
}

class ButtonFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        game::MoveToClickInput::riding = false;
        eng::installAudio(engine(), {.backend = eng::AudioBackendKind::Null, .voiceLimit = 64});
        eng::ui::installUi(engine());
    }
    void TearDown() override {
        game::Singletons::reset();
        game::MoveToClickInput::riding = true;
        EngineFixture::TearDown();
    }
    // Opens the level under a scene name and closes its instruction panel.
    void open(const std::string& scene, const std::string& extraObjects = "", bool closeInstructions = true) {
        loadScene(buttonScene(extraObjects), scene);
        frames(1);
        ASSERT_NE(level(), nullptr);
        if (closeInstructions) {
            game::GameData::getInstance().main->closeConsigna();
            seconds(1);
        }
        level()->player = engine().findIncludingInactive("zorv");
    }
    game::Level1* level() { return game::Level1::instance.get(); }
    eng::GameObject* at(const std::string& name) {
        eng::GameObject* o = engine().findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    game::ButtonEffect& button(const std::string& name) {
        auto* b = at(name)->getComponent<game::ButtonEffect>();
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    int plays(const std::string& clip) {
        auto* audio = engine().subsystem<eng::Audio>();
        int n = 0;
        for (auto& p : audio->backendAs<eng::NullAudioBackend>()->plays()) n += p.clip == clip ? 1 : 0;
        return n;
    }
    void press(const std::string& name) { button(name).onPointerDown({}); }
    void release(const std::string& name) { button(name).onPointerUp({}); }
    glm::vec3 scaleOf(const std::string& name) { return at(name)->transform().localScale(); }
};

// A world button with a white sprite and a sphere hitbox at x.
inline std::string worldButton(const std::string& name, const std::string& fields, float x = 0) {
    return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "scale": 2,
      "components": [{"type": "SpriteRenderer", "sprite": "ui/button_close"},
                     {"type": "SphereCollider", "radius": 0.5},
                     {"type": "ButtonEffect")" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

}  // namespace worldtest
