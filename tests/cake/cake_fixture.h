// The cake scene as the game ships it, on a headless engine with 3D physics
// (the bowls and the cake are tapped through their colliders) and the
// recording audio backend: a fresh launch per test.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/cake/bowl_logic.h"
#include "game/cake/level3.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"
#include "game/state/singletons.h"
#include "tests/support/test_engine.h"

#include <string>

namespace caketest {

// Long enough for Rosalba to reach a bowl and finish picking it up.
inline constexpr float kFetchSeconds = 1.0f + 0.9f;
// Long enough for her to reach the cake, spread the layer and for the next
// colour to be chosen.
inline constexpr float kSpreadSeconds = 1.0f + 1.3f + 1.1f;

class CakeFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
        eng::installAudio(engine(), {.backend = eng::AudioBackendKind::Null, .voiceLimit = 64});
        eng::installPhysics3D(engine());
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }

    // Opens the shipped scene; with the panel closed, waits for the first colour.
    void open(bool closeInstructions = true) {
        ASSERT_TRUE(engine().scenes().loadSceneNow("cake"));
        frames(1);
        ASSERT_NE(level(), nullptr);
        ASSERT_NE(game::GameData::getInstance().main.get(), nullptr);
        if (!closeInstructions) return;
        game::GameData::getInstance().main->closeConsigna();
        seconds(game::Level3::kOpeningSeconds + 0.1f);
        ASSERT_TRUE(level()->opened());
    }
    game::Level3* level() { return game::Level3::instance.get(); }
    eng::SkeletonAnimation* girl() { return game::GameData::getPetSkeleton(); }
    static std::string bowlName(int index) { return "bowl" + std::to_string(index + 1); }
    std::string targetBowl() { return bowlName(level()->last_selected_bowl); }
    // A bowl that is not the one asked for.
    std::string otherBowl() { return bowlName((level()->last_selected_bowl + 1) % 4); }
    game::BowlLogic& bowl(const std::string& name) {
        eng::GameObject* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<game::BowlLogic>();
    }
    // One whole layer: the named bowl, then the cake.
    void fillLayer() {
        tap(targetBowl());
        seconds(kFetchSeconds);
        tap("torta_click");
        seconds(kSpreadSeconds);
    }
    int plays(const std::string& path) {
        int n = 0;
        for (auto& p : engine().subsystem<eng::Audio>()->backendAs<eng::NullAudioBackend>()->plays())
            n += p.path.find(path) != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace caketest
