// The world played by the runner, as the child would: the world walkthrough
// ends with the general past the rocky stretch and on foot, and the crossing
// left alone for 150 s after its instructions turns the whole troop cold
// with every need within 0..100.
#include "tests/app/game_run.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

class WorldRuns : public test::GameRunTest {
protected:
    nlohmann::json report() {
        auto r = nlohmann::json::parse(test::readText(dir / "r.json"), nullptr, false);
        EXPECT_TRUE(r.is_object()) << "no report; log:\n" << logText();
        return r;
    }
};

TEST_F(WorldRuns, TheWorldWalkEndsOnFootPastTheRockyStretch) {
    ASSERT_EQ(run("--no-audio --walkthrough world_walk --report " + path("r.json")), 0) << logText();
    const auto r = report();
    EXPECT_EQ(r["script"]["result"], "passed") << r.dump();
    EXPECT_GT(r["playerX"].get<double>(), 24.0) << "the rocky stretch starts at x 24";
    EXPECT_EQ(r["riding"], false);
    EXPECT_TRUE(logText().find("ride clicked") != std::string::npos);
}

TEST_F(WorldRuns, TheCrossingLeftAloneTurnsTheWholeTroopColdWithItsNeedsInRange) {
    {
        std::ofstream script(dir / "wait.json");
        script << R"({"scene": "level2", "steps": [
            {"until": "scene 'level2' loaded", "timeout": 2}, {"wait": 1.6},
            {"tap": "btnOk"}, {"wait": 150}]})";
    }
    ASSERT_EQ(run("--no-audio --script " + path("wait.json") + " --report " + path("r.json")), 0) << logText();
    const auto r = report();
    EXPECT_EQ(r["script"]["result"], "passed") << r.dump();
    EXPECT_GT(r["npcCount"].get<int>(), 0);
    EXPECT_EQ(r["coldSoldiers"], r["npcCount"]) << r.dump();
    for (const char* stat : {"stats_food", "stats_cold", "stats_energy"}) {
        EXPECT_GE(r[stat].get<int>(), 0) << stat;
        EXPECT_LE(r[stat].get<int>(), 100) << stat;
    }
    EXPECT_GE(r["stats_victory"].get<double>(), 0);
    EXPECT_LE(r["stats_victory"].get<double>(), 100);
    EXPECT_EQ(r["isWin"], false) << "the troop never reached the exit";
}

}  // namespace
