// A reset is a fresh launch: nothing a launch set is left for the next one,
// even while the engine of the last launch still runs (the demo builds a new
// engine for every walkthrough).
#include "game/state/singletons.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/main_script.h"
#include "game/state/game_data.h"
#include "game/state/music_script.h"
#include "tests/support/test_engine.h"

namespace {

constexpr const char* kMusicScene = R"({"objects": [
    {"name": "music", "components": [{"type": "musicScript"}]}]})";

class SingletonsReset : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::Singletons::reset();
    }
    void TearDown() override {
        game::Singletons::reset();
        EngineFixture::TearDown();
    }
};

TEST_F(SingletonsReset, LeavesNoStateOfTheLastLaunch) {
    loadScene(kMusicScene, "level2");
    frames(1);
    game::MainScript::mobile = true;
    game::GameData::getInstance().coin = 999;
    ASSERT_NE(game::musicScript::instance(), nullptr);

    game::Singletons::reset();
    EXPECT_FALSE(game::MainScript::mobile);
    EXPECT_EQ(game::musicScript::instance(), nullptr);
    EXPECT_NE(game::GameData::getInstance().coin, 999);

    // The next launch's engine, the last one still alive: its own pool is the one that plays.
    eng::Engine next(config());
    eng::Engine::setCurrent(&next);
    ASSERT_TRUE(next.scenes().loadSceneFromText(kMusicScene, "next.json", "level3"));
    next.runFrames(1);
    eng::Engine::setCurrent(&engine());
    game::musicScript* pool = game::musicScript::instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(&pool->engine(), &next);
    EXPECT_FALSE(log.contains("There is already an instance of musicScript"));
    EXPECT_NE(next.find("music"), nullptr);
}

}  // namespace
