// A small world for the general's movement and the world controller: flat
// ground on the movement's ground layer (or a ramp a test tilts), the
// general and his horse from the game's own template, a controller with
// bounds and the HUD objects it looks for, on a headless engine with 2D
// physics, the canvas and the recording audio backend. A fresh launch per test.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/components/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/player/move_to_click_input.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"
#include "game/world/level1.h"
#include "tests/support/test_engine.h"

#include <fmt/format.h>

#include <string>

namespace playertest {

// The HUD names the controller looks for under "GameUI", as empty objects.
inline constexpr const char* kHudObjects = R"(
    {"name": "btn_food", "components": [{"type": "RectTransform"}]},
    {"name": "btn_fire", "components": [{"type": "RectTransform"}]},
    {"name": "btn_call", "components": [{"type": "RectTransform"}]},
    {"name": "HUD_missionsLeft", "components": [{"type": "RectTransform"}]},
    {"name": "panel_toppings", "components": [{"type": "RectTransform"}], "children": [{"name": "food0"}, {"name": "food1"}]},
    {"name": "panel_fire", "components": [{"type": "RectTransform"}]},
    {"name": "panel_quest", "components": [{"type": "RectTransform"}]},
    {"name": "click_trap", "components": [{"type": "RectTransform"}]})";

struct WorldSpec {
    float degrees = 0;                  // the ground's tilt, rising to the right when positive
    float startX = 0;                   // where the general and his horse stand
    std::string extra = {};             // more objects, each with a leading comma
    std::string controllerFields = {};  // more fields of the controller, each with a leading comma
    bool levelUi = false;               // the level UI (and its level controller) holds the HUD
    bool hud = true;
};

// Ground through the origin on the ground layer, the general and his horse
// on it, bounds at -20 and 20, the controller, and the HUD.
inline std::string worldScene(const WorldSpec& w) {
    std::string hud;
    if (w.hud && w.levelUi)
        hud = std::string(R"(, {"template": "LEVEL_UI", "overrides": {"": {"children": [)") + kHudObjects +
              R"(]}}}, {"template": "MUSIC"})";
    else if (w.hud)
        hud = std::string(R"(, {"name": "GameUI", "components": [{"type": "Canvas"}], "children": [)") + kHudObjects +
              "]}";
    return fmt::format(R"({{"fixedDeltaTime": 0.02, "objects": [
      {{"name": "Ground", "layer": 8, "rotation": {0},
        "components": [{{"type": "EdgeCollider2D", "points": [[-60, 0], [60, 0]], "friction": 0.6}}]}},
      {{"name": "boundLeft", "position": [-20, 0, 0]}},
      {{"name": "boundRight", "position": [20, 0, 0]}},
      {{"template": "WORLD_PLAYER", "position": [{1}, 0, 0]}},
      {{"name": "World", "components": [{{"type": "Level1", "boundLeft": "@boundLeft", "boundRight": "@boundRight"{2}}}]}}
      {3}{4}]}})",
                       w.degrees, w.startX, w.controllerFields, hud, w.extra);
}

inline std::string worldScene(float degrees = 0, float startX = 0, const std::string& extra = "") {
    return worldScene(WorldSpec{.degrees = degrees, .startX = startX, .extra = extra});
}

class PlayerFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        eng::installPhysics2D(engine());
        eng::ui::installUi(engine());
        eng::installAudio(engine(), {.backend = eng::AudioBackendKind::Null, .voiceLimit = 64});
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }

    // Loads the world under a scene name (which gives the controller its level) and runs a frame.
    void open(const std::string& sceneName = "level2", const std::string& json = worldScene()) {
        loadScene(json, sceneName);
        frames(1);
    }
    game::Level1& level() {
        game::Level1* l = game::Level1::instance.get();
        EXPECT_NE(l, nullptr);
        return *l;
    }
    game::MoveToClickInput& move() {
        auto* m = engine().findObjectOfType<game::MoveToClickInput>(true);
        EXPECT_NE(m, nullptr);
        return *m;
    }
    eng::GameObject& general() { return *engine().findIncludingInactive("zorv_go"); }
    eng::GameObject& horse() { return move().gameObject(); }
    // Where a world point shows on the screen.
    glm::vec2 screenOf(glm::vec2 world) { return engine().mainView().worldToScreen({world, 0}); }
    void pressAt(glm::vec2 world) {
        const glm::vec2 s = screenOf(world);
        engine().input().mouseDown(s);
        frames(1);
        engine().input().mouseUp(s);
        frames(1);
    }
    void dismount() {
        if (game::MoveToClickInput::riding) move().ToggleRiding();
        frames(1);
    }
};

}  // namespace playertest
