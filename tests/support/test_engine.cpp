// The headless test fixture.
#include "tests/support/test_engine.h"

namespace test {

// Builds a fresh engine for each test, makes it the current one, and drives it by hand. SetUp()
// calls the virtual config(), so a derived fixture's settings are in place before the engine
// exists. The touch helpers run a frame after every event, so press, move and release fall in
// separate frames.
eng::EngineConfig EngineFixture::config() {
    eng::EngineConfig c;
    c.assetDir = GAME_ASSET_DIR;
    c.dataDir.clear();  // in-memory store
    c.seed = 12345;
    c.headless = true;
    return c;
}

void EngineFixture::SetUp() {
    eng::Log::get().setQuiet(true);
    eng::Log::get().resetOnce();
    engine_ = std::make_unique<eng::Engine>(config());
    eng::Engine::setCurrent(engine_.get());
}

void EngineFixture::TearDown() {
    engine_.reset();
    eng::Engine::setCurrent(nullptr);
}

void EngineFixture::loadScene(const std::string& json, const std::string& name) {
    ASSERT_TRUE(engine_->scenes().loadSceneFromText(json, name + ".json", name))
        << (log.lines().empty() ? std::string("no log") : log.lines().back());
}

void EngineFixture::tapScreen(glm::vec2 pos) {
    engine_->input().touchDown(0, pos);
    frames(1);
    engine_->input().touchUp(0, pos);
    frames(1);
}

glm::vec2 EngineFixture::screenPointOf(const std::string& name) {
    eng::GameObject* o = engine_->find(name);
    if (!o) o = engine_->findByPath(name);
    if (!o) o = engine_->findIncludingInactive(name);
    EXPECT_NE(o, nullptr) << "no object named '" << name << "'";
    return o ? engine_->screenPointOf(*o) : glm::vec2(0);
}

// Each move gets its own frame: 0.26 s gives int(15.6) = 15 moves, or 17 frames with press and
// release. A duration of zero still makes one move, straight to the end point.
void EngineFixture::drag(glm::vec2 from, glm::vec2 to, float secs) {
    int steps = std::max(1, int(secs / kFrame));
    engine_->input().touchDown(0, from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        engine_->input().touchMove(0, from + (to - from) * (float(i) / float(steps)));
        frames(1);
    }
    engine_->input().touchUp(0, to);
    frames(1);
}

}  // namespace test
