// The scene transition: fade, load, fade back; input and second requests ignored.
#include "engine/services/scene_transition.h"
#include "tests/support/test_engine.h"

#include <filesystem>
#include <fstream>

namespace {

// Runs a transition between small scenes written to a temporary asset folder and looks at it part
// way through. A transition counts as busy from the request until the overlay has faded out again,
// and the scene is swapped in between.
class SceneTransitionTest : public test::EngineFixture {
protected:
    eng::EngineConfig config() override {
        root = std::filesystem::temp_directory_path() / ("transition_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes/A.json") << R"({"objects": [{"name": "a"}]})";
        std::ofstream(root / "scenes/B.json") << R"({"objects": [{"name": "b"}]})";
        std::ofstream(root / "scenes/C.json") << R"({"objects": [{"name": "c"}]})";
        // The scene files are written before the config is returned, so they exist by the time an
        // engine uses this folder.
        auto c = EngineFixture::config();
        c.assetDir = root;
        c.language.clear();
        return c;
    }
    void TearDown() override {
        // The engine goes first, while its asset folder still exists.
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

TEST_F(SceneTransitionTest, FadesLoadsAndIgnoresWhatComesMeanwhile) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("A"));
    auto& t = eng::SceneTransition::of(engine());
    EXPECT_TRUE(t.load("B"));
    EXPECT_FALSE(t.load("C"));      // one at a time
    engine().time().timeScale = 0;  // a paused game still moves on
    frames(5);
    EXPECT_GT(t.overlayAlpha(), 0.0f);
    engine().input().touchDown(0, {100, 100});
    frames(1);
    EXPECT_EQ(engine().input().touchCount(), 0);  // fingers are ignored meanwhile
    engine().input().touchUp(0, {100, 100});
    // By now B is loaded but the overlay is still fading out, hence busy; the next 0.3 seconds
    // finish it.
    seconds(0.25f);
    EXPECT_EQ(engine().scenes().activeSceneName(), "B");
    EXPECT_NE(engine().find("b"), nullptr);
    EXPECT_TRUE(t.busy());
    seconds(0.3f);
    EXPECT_FALSE(t.busy());
    EXPECT_FLOAT_EQ(t.overlayAlpha(), 0.0f);
    // C, refused during the transition, is accepted now.
    EXPECT_TRUE(t.load("C"));
}

}  // namespace
